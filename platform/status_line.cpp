/*
 * Keeps one terminal line rewritten in place. status_due() limits the rate, show_status()
 * overwrites the line, and clear_status() erases it only after something was shown. A negative
 * descriptor turns all three off.
 */
#include "platform/status_line.h"

#include <cerrno>
#include <sys/ioctl.h>
#include <unistd.h>

#include "platform/clock.h"

namespace particulas {

namespace {

void write_all(int fd, const std::string& bytes) {
    const char* at = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t wrote = ::write(fd, at, left);
        if (wrote < 0 && errno == EINTR) continue;
        // A terminal that is gone takes nothing: the run goes on unseen.
        if (wrote <= 0) return;
        // write() may take only part of the bytes, so the loop goes on from where it stopped.
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
}

}  // namespace

StatusLine status_line_on(int fd) {
    StatusLine line;
    if (::isatty(fd) == 1) line.fd = fd;
    return line;
}

int status_width(const StatusLine& line) {
    winsize size {};
    if (line.fd >= 0 && ::ioctl(line.fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
}

bool status_due(StatusLine& line) {
    if (line.fd < 0) return false;
    const double now = steady_seconds();
    if (now - line.last_shown < 1 / kStatusPerSecond) return false;
    // Stored before the foreground test, so a background run also makes that test no faster than
    // the status rate.
    line.last_shown = now;
    return ::tcgetpgrp(line.fd) == ::getpgrp();
}

void show_status(StatusLine& line, const std::string& text) {
    if (line.fd < 0) return;
    // The erase comes after the text, so a shorter status leaves no tail of a longer one.
    write_all(line.fd, "\r" + text + "\x1b[K");
    line.shown = true;
}

void clear_status(StatusLine& line) {
    if (line.fd < 0 || !line.shown) return;
    write_all(line.fd, "\r\x1b[K");
    line.shown = false;
}

}  // namespace particulas
