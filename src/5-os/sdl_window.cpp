#include "5-os/sdl_window.h"

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <string_view>

#include "3-canvas/icon.h"
#include "5-os/display_name.h"
#include "5-os/sdl_keys.h"
#include "5-os/sdl_library.h"

namespace particulas {

namespace {

bool fail(std::string* why, const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
}

// SDL's driver names are ASCII, and it matches them without regard to case.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t n = 0; n < a.size(); ++n) {
        if (ascii_lower(a[n]) != ascii_lower(b[n])) return false;
    }
    return true;
}

// SDL_VIDEODRIVER may list several drivers, separated by commas.
bool driver_requested(const SdlLibrary& sdl, std::string_view driver) {
    const char* asked = sdl.GetHint(SDL_HINT_VIDEODRIVER);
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

// The part of display `display` that windows may take (without its panels
// and docks); false when SDL cannot say.  A window manager's title bar is
// not counted in it, nor known before the window is shown.
bool usable_area(const SdlLibrary& sdl, int display, SDL_Rect* area) {
    return sdl.GetDisplayUsableBounds(std::max(display, 0), area) == 0 && area->w > 0 && area->h > 0;
}

// The size a window takes for a `width` x `height` frame: the frame's
// placement in the display's usable area, at the largest whole scale that
// fits it, smaller than scale 1 on a display smaller than the frame, and
// at scale 1 when the display cannot say.
SDL_Rect opening_size(const SdlLibrary& sdl, int display, int width, int height) {
    SDL_Rect area;
    if (!usable_area(sdl, display, &area)) return {0, 0, width, height};
    const Placement fit = place_frame(width, height, area.w, area.h);
    return {0, 0, fit.width, fit.height};
}

// Whether a 32-bit pixel format keeps each channel in a byte of its own,
// as scale_frame's smooth scale needs to draw in it directly.
bool byte_channels(const SDL_PixelFormat& format) {
    for (const Uint32 mask : {format.Rmask, format.Gmask, format.Bmask, format.Amask}) {
        if (mask != 0 && mask != 0xFFu && mask != 0xFF00u && mask != 0xFF0000u && mask != 0xFF000000u) return false;
    }
    return format.BytesPerPixel == 4;
}

// The window carries the program's icon, for the window manager's title
// bar, task bar and switcher.  A window without it is still a window.
void set_icon(const SdlLibrary& sdl, SDL_Window* window) {
    const Frame icon = program_icon();
    std::vector<std::uint32_t> argb(icon.pixels.size());
    for (std::size_t n = 0; n < argb.size(); ++n) argb[n] = 0xFF000000u | palette_rgb(icon.pixels[n]);
    SDL_Surface* surface = sdl.CreateRGBSurfaceWithFormatFrom(argb.data(), icon.width, icon.height, 32,
                                                              icon.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (surface == nullptr) return;
    sdl.SetWindowIcon(window, surface);  // SDL keeps a copy
    sdl.FreeSurface(surface);
}

std::string no_display() { return unopened_display(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY")); }

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::open(const SdlLibrary& sdl, const Frame& first,
                                           const std::function<void()>& reached_display,
                                           std::function<void()> on_lost, std::string* why) {
    // The program's own handlers end a run on SIGINT and SIGTERM.
    sdl.SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The window object owns SDL from the start: every failure path quits
    // it.  The connections are watched from before the first one is made.
    std::unique_ptr<SdlWindow> w(new SdlWindow(sdl));
    w->x11_.watch(sdl, std::move(on_lost));
    if (sdl.Init(SDL_INIT_VIDEO) != 0) {
        fail(why, no_display() + " (SDL: " + sdl.GetError() + ")");
        return nullptr;
    }
    if (reached_display) reached_display();

    // SDL falls back to a stand-in driver when it finds no display.
    const char* driver = sdl.GetCurrentVideoDriver();
    for (const char* stand_in : {"offscreen", "dummy"}) {
        if (driver != nullptr && same_name(driver, stand_in) && !driver_requested(sdl, stand_in)) {
            fail(why, no_display());
            return nullptr;
        }
    }

    const SDL_Rect size = opening_size(sdl, 0, first.width, first.height);
    w->window_ = sdl.CreateWindow(kWindowTitle, SDL_WINDOWPOS_CENTERED_DISPLAY(0), SDL_WINDOWPOS_CENTERED_DISPLAY(0),
                                  size.w, size.h, SDL_WINDOW_RESIZABLE);
    if (w->window_ == nullptr) {
        fail(why, std::string("cannot create the window: ") + sdl.GetError());
        return nullptr;
    }
    set_icon(sdl, w->window_);
    w->connection_fd_ = w->x11_.connection_fd(w->window_);
    // The window's pixels themselves, never an OpenGL surface under them.
    sdl.SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (sdl.GetWindowSurface(w->window_) == nullptr) {
        fail(why, std::string("cannot draw in the window: ") + sdl.GetError());
        return nullptr;
    }
    sdl.StartTextInput();
    // `first` is shown by the caller: its present takes 5 to 15 ms, which
    // the run need not wait for.
    return w;
}

SdlWindow::~SdlWindow() {
    destroy();
    sdl_.Quit();
    // x11_ stops watching as it goes, after this.
}

void SdlWindow::destroy() {
    if (window_ == nullptr) return;
    // A connection that broke since the last call is found out here, before
    // SDL closes it: closing a dead display would end the process in Xlib.
    x11_.check(window_);
    sdl_.DestroyWindow(window_);
    window_ = nullptr;
}

bool SdlWindow::on_wayland() const {
    const char* driver = sdl_.GetCurrentVideoDriver();
    return driver != nullptr && same_name(driver, "wayland");
}

// A frame of another size (the panel hidden or shown) gives the window its
// shape at the scale the window shows frames at now, or as large as the
// display allows; a window the user made full screen or maximised keeps
// its size, and the frame is fitted into it.  The window may not shrink
// below half the frame.
void SdlWindow::fit_window(int width, int height) {
    if (width == frame_width_ && height == frame_height_) return;
    const int before_width = frame_width_, before_height = frame_height_;
    frame_width_ = width;
    frame_height_ = height;
    sdl_.SetWindowMinimumSize(window_, std::max(1, width / 2), std::max(1, height / 2));
    if (before_height == 0 || (sdl_.GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) != 0) {
        return;
    }
    int window_width = 0, window_height = 0;
    sdl_.GetWindowSize(window_, &window_width, &window_height);
    // The old frame's height in the window gives the scale, whole or not.
    const long long shown = place_frame(before_width, before_height, window_width, window_height).height;
    int new_width = static_cast<int>(width * shown / before_height);
    int new_height = static_cast<int>(height * shown / before_height);
    SDL_Rect area;
    if (usable_area(sdl_, sdl_.GetWindowDisplayIndex(window_), &area) && (new_width > area.w || new_height > area.h)) {
        const Placement fit = place_frame(width, height, area.w, area.h);
        new_width = fit.width;
        new_height = fit.height;
    }
    if (new_width > 0 && new_height > 0) sdl_.SetWindowSize(window_, new_width, new_height);
}

void SdlWindow::show(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.pixels.size() != static_cast<std::size_t>(frame.width) * static_cast<std::size_t>(frame.height)) {
        return;
    }
    fit_window(frame.width, frame.height);
    SDL_Surface* surface = sdl_.GetWindowSurface(window_);
    if (surface == nullptr) return;
    const Placement placement = place_frame(frame.width, frame.height, surface->w, surface->h);
    if (surface != surface_ || !(placement == placement_)) {
        sdl_.FillRect(surface, nullptr, sdl_.MapRGB(surface->format, 0, 0, 0));
        surface_ = surface;
        placement_ = placement;
    }
    // Drawn in the window's own pixel format when it has 32-bit pixels of
    // byte channels, as X servers of 24 and 32 bits give; through a 32-bit
    // copy otherwise.
    const bool direct = byte_channels(*surface->format);
    std::uint32_t palette[kColours];
    for (int c = 0; c < kColours; ++c) {
        const std::uint32_t rgb = palette_rgb(c);
        palette[c] = direct ? sdl_.MapRGB(surface->format, rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF) : 0xFF000000u | rgb;
    }
    if (SDL_MUSTLOCK(surface) && sdl_.LockSurface(surface) != 0) return;
    if (direct) {
        scale_frame(frame, palette, static_cast<std::uint8_t*>(surface->pixels), surface->pitch, placement);
    } else {
        staging_.assign(static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h), 0xFF000000u);
        scale_frame(frame, palette, reinterpret_cast<std::uint8_t*>(staging_.data()), surface->w * 4, placement);
        sdl_.ConvertPixels(surface->w, surface->h, SDL_PIXELFORMAT_ARGB8888, staging_.data(), surface->w * 4,
                          surface->format->format, surface->pixels, surface->pitch);
    }
    if (SDL_MUSTLOCK(surface)) sdl_.UnlockSurface(surface);
    sdl_.UpdateWindowSurface(window_);
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (sdl_.GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    sdl_.SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlWindow::take_events(KeyQueue& codes, FrontKeyQueue& front) {
    bool show_again = false;
    SDL_Event event;
    while (sdl_.PollEvent(&event) != 0) {
        switch (event.type) {
            case SDL_QUIT: closed_ = true; break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_CLOSE) closed_ = true;
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                    event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    show_again = true;
                }
                break;
            case SDL_KEYDOWN: {
                const KeyPress press = translate_key(event.key.keysym.sym, event.key.keysym.mod);
                // A key held down repeats.  Alt+Enter, Space and Tab switch
                // something on and off, and held they must not flicker it;
                // the console's keys repeat as the console's did.
                const bool repeat = event.key.repeat != 0;
                if (press.toggle_fullscreen && !repeat) toggle_fullscreen();
                codes.insert(codes.end(), press.codes.begin(), press.codes.end());
                if (press.front && !(repeat && *press.front == FrontKey::Panel)) front.push_back(*press.front);
                drop_text_ = press.drop_text || (repeat && event.key.keysym.sym == SDLK_SPACE);
                break;
            }
            case SDL_TEXTINPUT: {
                if (drop_text_) {
                    drop_text_ = false;
                    break;
                }
                const std::vector<std::uint8_t> typed = translate_text(event.text.text, &front);
                codes.insert(codes.end(), typed.begin(), typed.end());
                break;
            }
            default: break;
        }
    }
    return show_again;
}

void SdlWindow::wait(int timeout_ms, int wake_fd) {
    if (connection_fd_ < 0) {
        // No descriptor to watch (not X11): SDL's own wait, in short steps,
        // so that a wake is seen soon.
        sdl_.WaitEventTimeout(nullptr, std::min(timeout_ms, 10));
        return;
    }
    // take_events has just emptied Xlib's queue, so whatever comes next
    // arrives on the connection and ends the wait.
    pollfd watched[2] = {{connection_fd_, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    poll(watched, wake_fd >= 0 ? 2 : 1, timeout_ms);
    // A connection that hung up is found out now, rather than spun on.
    if ((watched[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) x11_.check(window_);
}

}  // namespace particulas
