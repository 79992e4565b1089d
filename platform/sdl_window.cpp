#include "platform/sdl_window.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "platform/display_name.h"
#include "platform/held_stderr.h"
#include "platform/sdl_keys.h"

namespace particulas {

namespace {

constexpr std::uint64_t kFrameMs = 16;  // about 60 pictures a second

bool fail(std::string* why, const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t n = 0; n < a.size(); ++n) {
        if (SDL_tolower(static_cast<unsigned char>(a[n])) != SDL_tolower(static_cast<unsigned char>(b[n]))) {
            return false;
        }
    }
    return true;
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool driver_requested(std::string_view driver) {
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (asked == nullptr) return false;
    std::string_view list(asked);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        if (same_name(list.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return false;
}

// The largest whole-number scale at which a frame fits the desktop.
int desktop_scale(int width, int height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
    return std::max(1, std::min(usable.w / width, usable.h / height));
}

}  // namespace

SdlWindow::SdlWindow(int width, int height) : max_width_(width), max_height_(height) {}

std::unique_ptr<SdlWindow> SdlWindow::open(int width, int height, std::string* why) {
    // Without a display, what SDL and the libraries it tries print of their
    // own is dropped: *why says it in one line.  Declared first, so that it
    // also holds what SDL_Quit prints when a failure below destroys `w`.
    HeldStderr held;
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        fail(why, unopened_display(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")) + " (SDL: " +
                      SDL_GetError() + ")");
        return nullptr;
    }
    // From here on the window object owns SDL: every failure path quits it.
    std::unique_ptr<SdlWindow> w(new SdlWindow(width, height));

    // SDL falls back to a stand-in driver when it finds no display.
    const char* driver = SDL_GetCurrentVideoDriver();
    for (const char* stand_in : {"offscreen", "dummy"}) {
        if (driver != nullptr && same_name(driver, stand_in) && !driver_requested(stand_in)) {
            fail(why, unopened_display(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")));
            return nullptr;
        }
    }

    const int scale = desktop_scale(width, height);
    w->window_ = SDL_CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width * scale,
                                  height * scale, SDL_WINDOW_RESIZABLE);
    if (w->window_ == nullptr) {
        fail(why, std::string("cannot create the window: ") + SDL_GetError());
        return nullptr;
    }
    // No SDL_RENDERER_PRESENTVSYNC: a present never waits for the display.
    w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (w->renderer_ == nullptr) w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (w->renderer_ == nullptr) {
        fail(why, std::string("cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    // The logical size keeps the aspect of the frame whatever the window
    // size, with black bars where the shapes differ.
    SDL_RenderSetLogicalSize(w->renderer_, width, height);
    w->shown_width_ = width;
    w->shown_height_ = height;
    SDL_SetWindowMinimumSize(w->window_, kScreenWidth / 2, kScreenHeight / 2);
    // One texture for the largest frame; a narrower one uses its left part.
    w->texture_ = SDL_CreateTexture(w->renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                    height);
    if (w->texture_ == nullptr) {
        fail(why, std::string("cannot hold the picture: ") + SDL_GetError());
        return nullptr;
    }
    SDL_StartTextInput();
    w->present();
    held.pass_on();
    return w;
}

SdlWindow::~SdlWindow() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    SDL_Quit();
}

bool SdlWindow::closed() const { return closed_; }

bool SdlWindow::panel_shown() const { return panel_shown_; }

void SdlWindow::show(FrameSource source) {
    source_ = std::move(source);
    present();
}

void SdlWindow::fit(int width, int height) {
    SDL_RenderSetLogicalSize(renderer_, width, height);
    // A window the user made full screen or maximised keeps its size, and
    // the frame is fitted into it; otherwise it takes the frame's shape at
    // the scale it has now.
    const auto flags = SDL_GetWindowFlags(window_);
    if ((flags & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) == 0) {
        int window_width = 0, window_height = 0;
        SDL_GetWindowSize(window_, &window_width, &window_height);
        const int scale = std::max(1, window_height / shown_height_);
        SDL_SetWindowSize(window_, width * scale, height * scale);
    }
    shown_width_ = width;
    shown_height_ = height;
}

void SdlWindow::present() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (source_) {
        const PictureView frame = source_(panel_shown_);
        const int width = std::clamp(frame.width, 1, max_width_);
        const int height = std::clamp(frame.height, 1, max_height_);
        if (width != shown_width_ || height != shown_height_) fit(width, height);
        const SDL_Rect area{0, 0, width, height};
        void* target = nullptr;
        int pitch = 0;
        if (frame.pixels != nullptr && SDL_LockTexture(texture_, &area, &target, &pitch) == 0) {
            std::uint32_t argb[kColours];
            for (int c = 0; c < kColours; ++c) argb[c] = 0xFF000000u | palette_rgb(c);
            for (int y = 0; y < height; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target) + y * pitch);
                const std::uint8_t* from = frame.pixels + static_cast<std::size_t>(y) * frame.width;
                for (int x = 0; x < width; ++x) row[x] = argb[from[x] & (kColours - 1)];
            }
            SDL_UnlockTexture(texture_);
        }
        SDL_RenderCopy(renderer_, texture_, &area, nullptr);
    }
    SDL_RenderPresent(renderer_);
    last_present_ms_ = SDL_GetTicks64();
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void SdlWindow::poll(KeyQueue& queue) {
    // Taking events costs a round trip to the display server, several times
    // the cost of a clock read; once a millisecond is far more often than
    // anyone types, and keeps the passes running at full speed.
    const std::uint64_t now = SDL_GetTicks64();
    if (now == last_poll_ms_) return;
    last_poll_ms_ = now;

    bool show_now = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    show_now = true;
                }
                break;
            case SDL_KEYDOWN: {
                const KeyPress press = translate_key(event.key.keysym.sym, event.key.keysym.mod);
                if (press.toggle_fullscreen) toggle_fullscreen();
                if (press.toggle_panel && event.key.repeat == 0) {
                    panel_shown_ = !panel_shown_;
                    show_now = true;
                }
                queue.insert(queue.end(), press.codes.begin(), press.codes.end());
                drop_text_ = press.drop_text;
                break;
            }
            case SDL_TEXTINPUT: {
                if (drop_text_) {
                    drop_text_ = false;
                    break;
                }
                const std::vector<std::uint8_t> codes = translate_text(event.text.text);
                queue.insert(queue.end(), codes.begin(), codes.end());
                break;
            }
            default: break;
        }
    }
    if (show_now || now - last_present_ms_ >= kFrameMs) present();
}

}  // namespace particulas
