// The X11 connections under an SDL window, where SDL runs on X11.
//
// When the connection to the X server breaks (the server ends, the network
// goes), Xlib calls its fatal-IO-error handler, whose default prints a line
// of Xlib's own and exits the process with status 1, its files left as they
// happen to be.  X11Connections takes that over for the window's thread:
// the handler announces the loss and then keeps the thread where it is,
// inside the Xlib call that met the broken connection, for the rest of the
// process.  Returning instead would hand a dead connection back to SDL,
// which expects none.  The run's thread, told of the loss, ends the run as
// on ESC, or the start as for no display.
//
// Xlib is not linked either (5-os/sdl_library.h): its three functions
// are bound from libX11.so.6, which SDL on X11 has loaded or is about to.
#pragma once

#include <functional>
#include <memory>

struct SDL_Window;

namespace particulas {

struct SdlLibrary;

// Owned by the window (5-os/sdl_window.h), on the window's thread.
class X11Connections {
public:
    X11Connections();
    // Stops watching.  Only once SDL has quit.
    ~X11Connections();
    X11Connections(const X11Connections&) = delete;
    X11Connections& operator=(const X11Connections&) = delete;

    // Called on the window's thread before SDL starts.  `on_lost` is then
    // called on this thread, inside Xlib, when a connection this thread
    // uses breaks; it must only raise flags and wake.  Without Xlib nothing
    // is watched: SDL then has no X11 to open a window on either.
    void watch(const SdlLibrary& sdl, std::function<void()> on_lost);

    // The descriptor of the window's connection, to wait on for its
    // events, or -1 when the window is not on X11.
    int connection_fd(SDL_Window* window) const;

    // A round trip to the X server, so that a connection broken since the
    // last call is found out now (and `on_lost` called), not while the
    // window is torn down.  Does nothing when the window is not on X11.
    void check(SDL_Window* window) const;

    // Xlib's functions and `on_lost`; defined beside Xlib's handler, so
    // that Xlib's header stays out of every file that includes this one.
    struct Watch;

private:
    const SdlLibrary* sdl_ = nullptr;
    std::unique_ptr<Watch> watch_;  // nullptr: nothing watched
};

}  // namespace particulas
