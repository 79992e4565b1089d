#include "platform/x11_display.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_syswm.h>

#if PARTICULAS_X11
#include <X11/Xlib.h>
#include <unistd.h>
#endif

namespace particulas {

#if PARTICULAS_X11

namespace {

// Xlib's handler takes no argument of ours, only the display: which thread
// met the broken connection is all it can tell.  So the window's thread
// leaves its callback here, as a signal handler's flag is left in a global;
// no other thread ever reads it.
thread_local const std::function<void()>* lost_here = nullptr;

extern "C" int on_io_error(Display* display) {
    if (lost_here == nullptr) return 0;  // not the window's thread: Xlib's own exit
    (*lost_here)();
    // Xlib took the display's user lock, meaning to exit while holding it.
    // Handed back here, on the thread that holds it, so that the display
    // libraries' clean-up at the process's exit can still lock the display.
    XUnlockDisplay(display);
    // The thread stays here; the end of the process ends it.  It blocks the
    // stop signals (platform/window_thread.cpp), so only a signal meant for
    // the process as a whole could wake it, and it sleeps again.
    for (;;) pause();
}

Display* x11_display_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

}  // namespace

void watch_x11_connections(const std::function<void()>* on_lost) {
    lost_here = on_lost;
    // Process-wide, but it only acts on the thread that set `lost_here`.
    if (on_lost != nullptr) XSetIOErrorHandler(on_io_error);
}

int x11_connection_fd(SDL_Window* window) {
    Display* display = x11_display_of(window);
    return display != nullptr ? ConnectionNumber(display) : -1;
}

void check_x11_display(SDL_Window* window) {
    if (Display* display = x11_display_of(window)) XSync(display, False);
}

#else

void watch_x11_connections(const std::function<void()>*) {}

int x11_connection_fd(SDL_Window*) { return -1; }

void check_x11_display(SDL_Window*) {}

#endif

}  // namespace particulas
