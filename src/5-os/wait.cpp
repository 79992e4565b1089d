#include "5-os/wait.h"

#include <cerrno>
#include <cmath>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "5-os/clock.h"

namespace particulas {

namespace {

void make_nonblocking(int fd) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

Wakeup::Wakeup() {
    int ends[2];
    if (pipe(ends) != 0) return;
    read_fd_ = ends[0];
    write_fd_ = ends[1];
    make_nonblocking(read_fd_);
    make_nonblocking(write_fd_);
}

Wakeup::~Wakeup() {
    if (read_fd_ >= 0) close(read_fd_);
    if (write_fd_ >= 0) close(write_fd_);
}

void Wakeup::wake() noexcept {
    // One byte stands for any number of wakes, so the pipe never fills
    // however long nobody waits.
    if (write_fd_ < 0 || pending_.exchange(true)) return;
    const char byte = 1;
    while (write(write_fd_, &byte, 1) < 0 && errno == EINTR) {
    }
}

void Wakeup::clear() noexcept {
    if (read_fd_ < 0) return;
    // Cleared before the pipe is emptied: a wake that comes in between
    // writes a byte that the next wait sees.
    pending_.store(false);
    char bytes[16];
    while (read(read_fd_, bytes, sizeof bytes) > 0) {
    }
}

void wait_a_while(double until, const Wakeup* wakeup, int input_fd) {
    const double left = until - steady_seconds();
    if (left <= 0) return;
    // Whole milliseconds, rounded up so that a wait never ends just short of
    // its time and spins; the slice bounds it long before an int could
    // overflow, whatever `until` is.
    const double seconds = left < kWaitSliceSeconds ? left : kWaitSliceSeconds;
    const int timeout_ms = static_cast<int>(std::ceil(seconds * 1000.0));
    pollfd watched[2];
    nfds_t count = 0;
    if (wakeup != nullptr && wakeup->fd() >= 0) watched[count++] = {wakeup->fd(), POLLIN, 0};
    if (input_fd >= 0) watched[count++] = {input_fd, POLLIN, 0};
    // poll() is never restarted after a signal handler, whatever SA_RESTART
    // says: a stop signal ends the wait at once.
    if (poll(watched, count, timeout_ms) <= 0 || input_fd < 0) return;
    // A terminal that hung up, or a descriptor gone bad, is "ready" for
    // ever: it must not turn the wait into a spin.  So is a terminal whose
    // foreground is another process group (the run was sent to the
    // background) while its keys wait for that group.  The slice is slept
    // out without it.
    const pollfd& input = watched[count - 1];
    const pid_t foreground = (input.revents & POLLIN) != 0 ? tcgetpgrp(input_fd) : -1;
    if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 || (foreground >= 0 && foreground != getpgrp())) {
        const double rest = until - steady_seconds();
        const int rest_ms = static_cast<int>(std::ceil((rest < seconds ? rest : seconds) * 1000.0));
        if (rest_ms > 0) poll(watched, count - 1, rest_ms);
    }
}

}  // namespace particulas
