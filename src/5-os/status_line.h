// One line of a terminal, redrawn in place: the status of a headless run on
// its standard error.  Each showing is one write() of a carriage return,
// the text and an erase to the end of the line, so that the line is never
// seen half-drawn and a shorter text leaves nothing of a longer one.
//
// Called by the program (7-desktop/program.cpp): status_due() after every pass,
// show_status() when it says yes, clear_status() before any other message
// reaches the terminal and when the run ends.
#pragma once

#include <cstdint>
#include <string>

namespace particulas {

// At most this many showings a second: enough to follow a run, and little
// enough that the terminal (a slow link, a screen reader) keeps up.
inline constexpr double kStatusPerSecond = 10;

struct StatusLine {
    int fd = -1;                // the terminal; -1: none, nothing is ever shown
    double last_shown = -1e30;  // steady_seconds() of the last showing
    std::int64_t looked_at = -1;  // the tick the steady clock was last read in (first_in_tick)
    bool shown = false;         // a line stands on the terminal now
};

// A status line on `fd` when it is a terminal; else one that shows nothing.
StatusLine status_line_on(int fd);

// The columns of the terminal (80 when it does not say).
int status_width(const StatusLine& line);

// Whether a showing is due: a tenth of a second since the last one, and
// the run is in the terminal's foreground (a run sent to the background
// does not draw over the shell's line).
bool status_due(StatusLine& line);

// Shows `text`, which must be narrower than the terminal (a line that
// reaches its last column wraps on some terminals, and the carriage return
// would not undo it); an empty text shows nothing.
void show_status(StatusLine& line, const std::string& text);

// Erases the line, if one stands there, and leaves the cursor at its start.
void clear_status(StatusLine& line);

}  // namespace particulas
