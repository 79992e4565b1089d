// The screen shown in a desktop window, and the window's keys as a live
// source of console key codes.
//
// The simulation never waits for the window: there is no vsync and no
// event wait.  The run loop polls the keyboard once per pass; a poll takes
// the window's pending events (at most once a millisecond) and, at most
// about 60 times a second, shows the current picture.
#pragma once

#include <cstdint>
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
    // Opens the window showing `screen`, which must outlive it; nullptr with
    // *why set when no display can be had, in one line that names the
    // display tried.  SDL's stand-in video drivers ("offscreen", "dummy")
    // count as no display unless SDL_VIDEODRIVER names them.  What SDL and
    // the display libraries write to stderr meanwhile reaches it only when
    // the window opens.
    static std::unique_ptr<SdlWindow> open(const Graphics& screen, std::string* why);
    ~SdlWindow() override;  // destroys the window and quits SDL

    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Takes the pending events: keys become codes at the end of `queue`,
    // Alt+Enter switches full screen, a close request sets closed().  Then
    // shows the picture if the last showing is a frame's time ago.
    void poll(KeyQueue& queue) override;
    // The user asked to close the window: the run ends as on ESC.
    bool closed() const;
    // Shows the picture now.
    void present();

private:
    explicit SdlWindow(const Graphics& screen);
    void toggle_fullscreen();

    const Graphics& screen_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::uint64_t last_poll_ms_ = 0;
    std::uint64_t last_present_ms_ = 0;
    bool closed_ = false;
    bool drop_text_ = false;  // the next text belongs to a press already handled
};

}  // namespace particulas
