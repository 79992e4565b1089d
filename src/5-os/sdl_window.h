// The desktop window on SDL: it shows frames of colour numbers at a whole
// scale (smoothly scaled down only in a window too small for scale 1),
// and turns its events into console key codes and front keys.
//
// Every SDL call of the program is made on one thread, the window's own
// (5-os/window_thread.cpp), which nothing else waits for, and all but
// the few that thread makes itself are made here.  So nothing here has to
// be quick: a present may take milliseconds, an event wait may sleep.
//
// The frame is scaled straight into the window's own pixels (SDL's window
// surface: shared memory with a local X server) and no renderer is made: a
// frame of 16 colours at a whole scale gains nothing from a GPU.  Under
// Xvfb a frame at scale 2 took 1.4 ms of processor time this way, against
// 3.8 ms through SDL's renderer, which there runs OpenGL on the processor
// (Mesa's llvmpipe, as on virtual machines and remote X); and Mesa's GLX
// crashes when the connection to the X server breaks under it, where Xlib
// lets the program end the run its own way (5-os/x11_display.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "3-canvas/frame.h"
#include "5-os/key_source.h"
#include "5-os/x11_display.h"

struct SDL_Surface;
struct SDL_Window;

namespace particulas {

struct SdlLibrary;

inline constexpr const char* kWindowTitle = "PARTICULAS LIVRES - TRUVAN";

class SdlWindow {
public:
    // Starts SDL's video and opens a window for `first`, with the
    // program's icon, at the largest whole scale at which it fits the
    // desktop (smaller than scale 1 on a desktop smaller than the frame);
    // showing it is the caller's first show().  `reached_display` is called once SDL has reached the
    // display and heard back from it; `on_lost` when the connection to the
    // display breaks, after which this thread never returns
    // (5-os/x11_display.h).  nullptr with *why set when no window can
    // be had, in one line that names the display tried.  SDL's
    // stand-in video drivers ("offscreen", "dummy") count as no display
    // unless SDL_VIDEODRIVER names them.  Every SDL call goes through
    // `sdl`, which must outlive the window.
    static std::unique_ptr<SdlWindow> open(const SdlLibrary& sdl, const Frame& first,
                                           const std::function<void()>& reached_display,
                                           std::function<void()> on_lost, std::string* why);
    // Destroys the window (unless destroy() has) and quits SDL.
    ~SdlWindow();
    // Takes the window off the display now, before the rest of SDL's
    // teardown: see Window::close_before_exit.
    void destroy();

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows `frame` at the largest whole scale that fits the window,
    // centred (place_frame).  A frame of another size than the last resizes
    // the window to it, at the same scale as far as the desktop allows.
    void show(const Frame& frame);
    // Takes the pending events: keys become console codes at the end of
    // `codes` and front keys at the end of `front`, Alt+Enter switches full
    // screen, a close request sets closed().  True when the window must be
    // shown again (it was uncovered or resized).
    bool take_events(KeyQueue& codes, FrontKeyQueue& front);
    // Sleeps until an event may have come, `wake_fd` has input, or
    // `timeout_ms` have passed.  Called right after take_events.
    void wait(int timeout_ms, int wake_fd);

    // The user asked to close the window: the run ends as on ESC.
    bool closed() const { return closed_; }
    // SDL shows the window through Wayland, not X11.
    bool on_wayland() const;
private:
    explicit SdlWindow(const SdlLibrary& sdl) : sdl_(sdl) {}
    void toggle_fullscreen();
    void fit_window(int width, int height);

    const SdlLibrary& sdl_;
    // Stops watching once the destructor has quit SDL.
    X11Connections x11_;
    SDL_Window* window_ = nullptr;
    int frame_width_ = 0, frame_height_ = 0;  // of the last frame shown
    // What the window's pixels were last drawn on: when either changes, the
    // bars around the frame are painted black again.
    SDL_Surface* surface_ = nullptr;
    Placement placement_;
    std::vector<std::uint32_t> staging_;  // for a window of another pixel format
    int connection_fd_ = -1;  // the X11 connection, -1 when unknown
    bool closed_ = false;
    bool drop_text_ = false;  // the next text belongs to a press already handled
};

}  // namespace particulas
