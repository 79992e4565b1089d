#include "5-os/x11_display.h"

#include <SDL_syswm.h>

#include <type_traits>

#include "5-os/sdl_library.h"

#if PARTICULAS_X11
#include <X11/Xlib.h>
#include <unistd.h>

#include "5-os/shared_library.h"
#endif

namespace particulas {

static_assert(std::is_same_v<decltype(SdlLibrary::GetWindowWMInfo), decltype(&::SDL_GetWindowWMInfo)>,
              "SdlLibrary::GetWindowWMInfo is SDL_GetWindowWMInfo");

#if PARTICULAS_X11

struct X11Connections::Watch {
    decltype(&::XSetIOErrorHandler) SetIOErrorHandler = nullptr;
    decltype(&::XUnlockDisplay) UnlockDisplay = nullptr;
    decltype(&::XSync) Sync = nullptr;
    std::function<void()> on_lost;
};

namespace {

// Xlib's handler takes no argument of ours, only the display: which thread
// met the broken connection is all it can tell.  So the window's thread
// leaves its watch here, as a signal handler's flag is left in a global; no
// other thread ever reads it.
thread_local const X11Connections::Watch* watching_here = nullptr;

extern "C" int on_io_error(Display* display) {
    const X11Connections::Watch* watch = watching_here;
    if (watch == nullptr) return 0;  // not the window's thread: Xlib's own exit
    watch->on_lost();
    // Xlib took the display's user lock, meaning to exit while holding it.
    // Handed back here, on the thread that holds it, so that the display
    // libraries' clean-up at the process's exit can still lock the display.
    watch->UnlockDisplay(display);
    // The thread stays here; the end of the process ends it.  It blocks the
    // stop signals (5-os/window_thread.cpp), so only a signal meant for
    // the process as a whole could wake it, and it sleeps again.
    for (;;) pause();
}

Display* x11_display_of(const SdlLibrary& sdl, SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || sdl.GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    return info.info.x11.display;
}

}  // namespace

void X11Connections::watch(const SdlLibrary& sdl, std::function<void()> on_lost) {
    sdl_ = &sdl;
    void* xlib = open_library("libX11.so.6", nullptr);
    if (xlib == nullptr) return;
    auto watch = std::make_unique<Watch>();
    if (!bind_function(xlib, "XSetIOErrorHandler", watch->SetIOErrorHandler) ||
        !bind_function(xlib, "XUnlockDisplay", watch->UnlockDisplay) || !bind_function(xlib, "XSync", watch->Sync)) {
        return;
    }
    watch->on_lost = std::move(on_lost);
    watch_ = std::move(watch);
    watching_here = watch_.get();
    // Process-wide, but it only acts on the thread that set `watching_here`.
    watch_->SetIOErrorHandler(on_io_error);
}

X11Connections::X11Connections() = default;

X11Connections::~X11Connections() {
    if (watching_here == watch_.get()) watching_here = nullptr;
}

int X11Connections::connection_fd(SDL_Window* window) const {
    if (!watch_) return -1;
    Display* display = x11_display_of(*sdl_, window);
    return display != nullptr ? ConnectionNumber(display) : -1;
}

void X11Connections::check(SDL_Window* window) const {
    if (!watch_) return;
    if (Display* display = x11_display_of(*sdl_, window)) watch_->Sync(display, False);
}

#else

struct X11Connections::Watch {};

X11Connections::X11Connections() = default;
X11Connections::~X11Connections() = default;

void X11Connections::watch(const SdlLibrary& sdl, std::function<void()>) { sdl_ = &sdl; }

int X11Connections::connection_fd(SDL_Window*) const { return -1; }

void X11Connections::check(SDL_Window*) const {}

#endif

}  // namespace particulas
