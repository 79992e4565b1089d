// The desktop window on SDL: it shows frames of colour numbers at a whole
// scale, and turns its events into console key codes and front keys.
//
// Every SDL call of the program is made here, on one thread: the window's
// own (platform/window_thread.cpp), which nothing else waits for.  So
// nothing here has to be quick: a present may take milliseconds (SDL's
// software OpenGL on a virtual display takes about 4 ms), an event wait
// may sleep.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/frame.h"
#include "platform/keyboard.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace particulas {

inline constexpr const char* kWindowTitle = "PARTICULAS LIVRES - TRUVAN";

class SdlWindow {
public:
    // Starts SDL's video and opens a window showing `first`, at the largest
    // whole scale at which it fits the desktop.  `reached_display` is called
    // once SDL has reached the display and heard back from it; `on_lost`
    // when the connection to the display breaks, after which this thread
    // never returns (platform/x11_display.h).  nullptr with *why set when no
    // window can be had, in one line that names the display tried.  SDL's
    // stand-in video drivers ("offscreen", "dummy") count as no display
    // unless SDL_VIDEODRIVER names them.
    static std::unique_ptr<SdlWindow> open(const Frame& first, const std::function<void()>& reached_display,
                                           std::function<void()> on_lost, std::string* why);
    // Destroys the window and quits SDL.
    ~SdlWindow();

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows `frame`.  A frame of another size than the last resizes the
    // window to it, at the same scale.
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
private:
    SdlWindow() = default;
    void toggle_fullscreen();
    bool fit_texture(int width, int height);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int texture_width_ = 0, texture_height_ = 0;
    int scale_ = 1;
    int connection_fd_ = -1;  // the X11 connection, -1 when unknown
    bool closed_ = false;
    std::function<void()> on_lost_;
    bool drop_text_ = false;  // the next text belongs to a press already handled
};

}  // namespace particulas
