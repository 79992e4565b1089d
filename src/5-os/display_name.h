// Which display a window was tried on, in words, for the one line that says
// why no window could be opened, or that the display was lost.
#pragma once

#include <string>

namespace particulas {

// Called by SdlWindow::open when SDL found no display to open a window on,
// with the values of DISPLAY and WAYLAND_DISPLAY (nullptr when unset).
// Names each display that was set, quoted, its control and non-ASCII bytes
// written as \xNN; says so when none was.
//   (":99", nullptr)   ->  cannot open the X display ":99"
//   (nullptr, nullptr) ->  no display is set (DISPLAY is not set)
std::string unopened_display(const char* x_display, const char* wayland_display);

// The displays that are set, named as unopened_display names them, or ""
// when none is:
//   (":99", nullptr)   ->  the X display ":99"
//   (":1", "wayland-0") ->  the Wayland display "wayland-0" or the X display ":1"
std::string display_names(const char* x_display, const char* wayland_display);

}  // namespace particulas
