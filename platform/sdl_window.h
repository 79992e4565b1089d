// The picture shown in a desktop window, with the panel beside it, and the
// window's keys as a live source of console key codes.
//
// The simulation never waits for the window: there is no vsync and no
// event wait.  The run loop polls the keyboard once per pass; a poll takes
// the window's pending events (at most once a millisecond) and, at most
// about 60 times a second, shows a frame: it asks its frame source for the
// picture alone, or for the picture with the panel while the panel is shown,
// and copies that out.  Tab hides and shows the panel; Alt+Enter switches
// full screen.  Picture and panel share one whole-number scale.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/graphics.h"
#include "platform/keyboard.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Window;

namespace particulas {

inline constexpr const char* kWindowTitle = "PARTICULAS LIVRES - TRUVAN";

class SdlWindow final : public KeySource {
public:
    // What to show, asked right before each showing, with whether the panel
    // is to be shown.  The pixels must stay as they are until the next ask.
    using FrameSource = std::function<PictureView(bool panel_shown)>;

    // Opens a window for frames of at most `width` x `height`, sized for
    // the largest at the largest whole scale that fits the desktop, and
    // black until show() is called; nullptr with *why set when no display
    // can be had, in one line that names the display tried.  SDL's stand-in
    // video drivers ("offscreen", "dummy") count as no display unless
    // SDL_VIDEODRIVER names them.  What SDL and the display libraries write
    // to stderr meanwhile reaches it only when the window opens.
    static std::unique_ptr<SdlWindow> open(int width, int height, std::string* why);
    ~SdlWindow() override;  // destroys the window and quits SDL

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // From now on each showing shows what `source` gives.
    void show(FrameSource source);

    // Takes the pending events: keys become codes at the end of `queue`,
    // Tab hides or shows the panel, Alt+Enter switches full screen, a close
    // request sets closed().  Then shows a frame if the last showing is a
    // frame's time ago.
    void poll(KeyQueue& queue) override;
    // The user asked to close the window: the run ends as on ESC.
    bool closed() const;
    bool panel_shown() const;
    // Shows a frame now.
    void present();

private:
    SdlWindow(int width, int height);
    void toggle_fullscreen();
    // The window follows the shape of the frame shown, keeping its scale.
    void fit(int width, int height);

    const int max_width_, max_height_;
    FrameSource source_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int shown_width_ = 0, shown_height_ = 0;
    std::uint64_t last_poll_ms_ = 0;
    std::uint64_t last_present_ms_ = 0;
    bool closed_ = false;
    bool panel_shown_ = true;
    bool drop_text_ = false;  // the next text belongs to a press already handled
};

}  // namespace particulas
