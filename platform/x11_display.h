// The X11 connections under an SDL window, where SDL runs on X11.
//
// When the connection to the X server breaks (the server ends, the network
// goes), Xlib calls its fatal-IO-error handler, whose default prints a line
// of Xlib's own and exits the process with status 1, its files left as they
// happen to be.  watch_x11_connections takes that over for the window's
// thread: the handler announces the loss and then keeps the thread where it
// is, inside the Xlib call that met the broken connection, for the rest of
// the process.  Returning instead would hand a dead connection back to SDL,
// which expects none.  The run's thread, told of the loss, ends the run as
// on ESC, or the start as for no display.
#pragma once

#include <functional>

struct SDL_Window;

namespace particulas {

// Called on the window's thread before SDL starts, and with nullptr once
// SDL has quit.  `on_lost` is then called on this thread, inside Xlib, when
// a connection this thread uses breaks; it must only raise flags and wake,
// and outlive SDL.
void watch_x11_connections(const std::function<void()>* on_lost);

// The descriptor of the window's connection, to wait on for its events, or
// -1 when the window is not on X11.
int x11_connection_fd(SDL_Window* window);

// A round trip to the X server, so that a connection broken since the last
// call is found out now (and `on_lost` called), not while the window is
// torn down.  Does nothing when the window is not on X11.
void check_x11_display(SDL_Window* window);

}  // namespace particulas
