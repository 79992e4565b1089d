#include "5-os/process_start.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace particulas {

void fill_standard_descriptors() {
    // In order from 0: open() takes the lowest free descriptor, so each one
    // filled is the one found closed.
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        int filler = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        // Without /dev/null, the root folder still holds the place: nothing
        // can be written to it, as to a closed descriptor.
        if (filler < 0) filler = ::open("/", O_RDONLY);
        if (filler >= 0 && filler != fd) {
            ::dup2(filler, fd);
            ::close(filler);
        }
    }
}

void ignore_write_signals() {
    struct sigaction action {};
    action.sa_handler = SIG_IGN;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    sigaction(SIGXFSZ, &action, nullptr);
}

}  // namespace particulas
