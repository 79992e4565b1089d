#include "5-os/status_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "5-os/clock.h"
#include "5-os/is_terminal.h"
#include "5-os/write_all.h"

namespace particulas {

StatusLine status_line_on(int fd) {
    StatusLine line;
    if (is_terminal(fd)) line.fd = fd;
    return line;
}

int status_width(const StatusLine& line) {
    winsize size {};
    if (line.fd >= 0 && ::ioctl(line.fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

bool status_due(StatusLine& line) {
    if (line.fd < 0) return false;
    // Asked after every pass of a couple of microseconds: the steady clock
    // (some 30 ns a read) is read once a tick of the coarse one (a few ns).
    if (!first_in_tick(line.looked_at)) return false;
    const double now = steady_seconds();
    if (now - line.last_shown < 1 / kStatusPerSecond) return false;
    line.last_shown = now;
    return ::tcgetpgrp(line.fd) == ::getpgrp();
}

void show_status(StatusLine& line, const std::string& text) {
    if (line.fd < 0) return;
    // A terminal too narrow for any text shows none.
    if (text.empty()) {
        clear_status(line);
        return;
    }
    // A terminal that is gone takes nothing: the run goes on unseen.
    const std::string bytes = "\r" + text + "\x1b[K";
    write_all(line.fd, bytes.data(), bytes.size());
    line.shown = true;
}

void clear_status(StatusLine& line) {
    if (line.fd < 0 || !line.shown) return;
    constexpr char kErase[] = "\r\x1b[K";
    write_all(line.fd, kErase, sizeof kErase - 1);
    line.shown = false;
}

}  // namespace particulas
