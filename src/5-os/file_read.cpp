#include "5-os/file_read.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace particulas {

ReadOutcome read_whole_file(const std::string& name, std::size_t limit, std::string& text, int* error) {
    text.clear();
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    auto failed = [&](int code) {
        if (error != nullptr) *error = code;
        return ReadOutcome::failed;
    };
    if (fd < 0) return failed(errno);
    char chunk[65536];
    for (;;) {
        const std::size_t room = limit + 1 - text.size();
        const ssize_t got = ::read(fd, chunk, room < sizeof chunk ? room : sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            return failed(code);
        }
        if (got == 0) break;
        text.append(chunk, static_cast<std::size_t>(got));
        if (text.size() > limit) {
            ::close(fd);
            return ReadOutcome::too_large;
        }
    }
    ::close(fd);
    return ReadOutcome::read;
}

}  // namespace particulas
