// Writing a block to a descriptor whole: continued where the system
// stopped, again after a signal, given up when the descriptor takes
// nothing (a terminal that is gone, a full disk).  For the program's own
// lines on a terminal (5-os/status_line.cpp) and for passing held
// messages on to stderr (5-os/held_stderr.cpp); the data files have
// TextFile, which also cuts a record back when it cannot be written whole.
#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

namespace particulas {

inline void write_all(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
}

}  // namespace particulas
