#include "5-os/whole_file.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "5-os/write_all.h"

namespace particulas {

namespace {

// ".NAME.PID.N.tmp" in the folder of `path`: hidden, and told from any
// file the program writes by its ending.
std::string temporary_name(const std::string& path, int attempt) {
    const std::size_t slash = path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
}

// A new file of our own: never one that is there already, nor what a
// symbolic link of that name leads to.
int create_new(const std::string& path, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = temporary_name(path, attempt);
        const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

bool fail(int* error, int value) {
    if (error != nullptr) *error = value;
    return false;
}

}  // namespace

bool write_whole_file(const std::string& path, std::string_view text, int* error) {
    std::string temporary;
    const int fd = create_new(path, temporary);
    if (fd < 0) return fail(error, errno);
    // write_all gives up on a descriptor that takes nothing; what reached
    // the file is then less than the text.
    errno = 0;
    write_all(fd, text.data(), text.size());
    const off_t written = ::lseek(fd, 0, SEEK_CUR);
    int failure = written == static_cast<off_t>(text.size()) ? 0 : (errno != 0 ? errno : ENOSPC);
    if (::close(fd) != 0 && failure == 0) failure = errno;
    if (failure == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) failure = errno;
    if (failure == 0) return true;
    ::unlink(temporary.c_str());
    return fail(error, failure);
}

}  // namespace particulas
