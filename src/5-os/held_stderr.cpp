#include "5-os/held_stderr.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include "5-os/write_all.h"

namespace particulas {

namespace {

// A file of its own, gone from the folder as soon as it is open; /dev/null
// when no such file can be made, so that nothing is shown out of turn.
int open_hold() {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                          "/particulas-stderr-XXXXXX";
    const int fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd >= 0) {
        unlink(pattern.c_str());
        return fd;
    }
    return open("/dev/null", O_WRONLY | O_CLOEXEC);
}

}  // namespace

HeldStderr::HeldStderr() {
    // Kept above 2, so that the hold can never take descriptor 2's place.
    saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (saved_ < 0) return;
    held_ = open_hold();
    std::fflush(stderr);
    if (held_ < 0 || dup2(held_, STDERR_FILENO) < 0) {
        if (held_ >= 0) close(held_);
        close(saved_);
        saved_ = held_ = -1;
    }
}

HeldStderr::~HeldStderr() {
    restore();
    if (held_ >= 0) close(held_);
}

void HeldStderr::restore() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    dup2(saved_, STDERR_FILENO);
    close(saved_);
    saved_ = -1;
}

void HeldStderr::pass_on() {
    if (saved_ < 0) return;
    restore();
    // A hold on /dev/null is write-only: reading it gives nothing to pass on.
    if (lseek(held_, 0, SEEK_SET) != 0) return;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(held_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        write_all(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
    }
}

}  // namespace particulas
