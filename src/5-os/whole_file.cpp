#include "5-os/whole_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "5-os/folder.h"

namespace particulas {

namespace {

bool fail(std::string* why, const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
}

// Writes all of `bytes` to `fd`; 0, or the errno that stopped it.
int write_whole(int fd, std::span<const std::uint8_t> bytes) {
    const std::uint8_t* rest = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, rest, left);
        if (wrote <= 0) return wrote < 0 ? errno : EIO;
        rest += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    return 0;
}

// What a failed write() means here: a stop signal is the one signal that
// interrupts one (a FIFO whose reader stopped reading).
std::string write_reason(int error) {
    return error == EINTR ? "its reader stopped reading, and the run was stopped while it waited"
                          : std::strerror(error);
}

// A FIFO or a device: written straight into, as a reader waits for the
// bytes there.  The open does not wait: a FIFO that nobody reads fails at
// once.  A file (`emptied`) is emptied first, and again when the bytes
// cannot be written whole.
bool write_into(std::span<const std::uint8_t> bytes, const std::string& path, bool emptied, std::string* why) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (emptied ? O_TRUNC : 0));
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
            return fail(why, "it is a FIFO that no process is reading");
        }
        return fail(why, std::strerror(error));
    }
    // A reader that is slow is waited for; only the open must not wait.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const int error = write_whole(fd, bytes);
    // Emptied again when not written whole; the write's failure is the one
    // named either way.
    if (error != 0 && emptied && ::ftruncate(fd, 0) != 0) {
    }
    if (::close(fd) != 0 && error == 0 && errno != EINTR) return fail(why, std::strerror(errno));
    return error == 0 || fail(why, write_reason(error));
}

// A file of its own, made fresh beside `place` under a name no other
// process uses; -1 with errno when none can be made there.
int make_beside(const PathPlace& place, std::string& made) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        // Cut so that the name stays within the longest a folder takes.
        made = place.folder + "/." + place.name.substr(0, 200) + "." + std::to_string(::getpid()) + "." +
               std::to_string(attempt) + ".part";
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

bool write_whole_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string* why) {
    struct stat st {};
    const bool exists = ::stat(path.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) return write_into(bytes, path, false, why);

    // A file: made whole under a name of its own in the same folder, then
    // renamed over `path` in one step.  The rename is made where the
    // symbolic links lead, so that it replaces the file, not the link.
    const PathHops hops = path_hops(path);
    if (!hops.ends) return fail(why, std::strerror(ELOOP));
    const PathPlace& place = hops.places.back();
    std::string made;
    const int fd = make_beside(place, made);
    // A folder that takes no new name may still hold a file that can be
    // written: it is written in place, as nothing can be renamed there.
    if (fd < 0 && exists && (errno == EACCES || errno == EPERM)) return write_into(bytes, path, true, why);
    if (fd < 0) return fail(why, std::strerror(errno));
    if (exists) ::fchmod(fd, st.st_mode & 07777);
    int error = write_whole(fd, bytes);
    if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
    if (error == 0 && ::rename(made.c_str(), place.path().c_str()) != 0) error = errno;
    if (error != 0) {
        ::unlink(made.c_str());
        return fail(why, write_reason(error));
    }
    return true;
}

}  // namespace particulas
