// The window of a build made without one (PARTICULAS_WINDOW=OFF, for
// machines without SDL): no display can ever be opened, so a run that asks
// for a window ends as it does where there is no display, and --headless
// runs as everywhere.  Linked in place of 5-os/window_thread.cpp.
#include "5-os/window.h"

namespace particulas {

struct Window::State {};

std::unique_ptr<Window> Window::start(const Frame&) {
    return std::unique_ptr<Window>(new Window(std::make_unique<State>()));
}

bool Window::opening_over() const { return true; }

bool Window::await_open(const std::function<bool()>&, std::string* why, bool* left_behind) {
    if (why != nullptr) *why = "this build of particulas has no window";
    if (left_behind != nullptr) *left_behind = false;
    return false;
}

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}
Window::~Window() = default;

bool Window::close() { return true; }
void Window::close_before_exit() {}

void Window::poll(KeyQueue&, FrontKeyQueue&) {}
bool Window::wants_frame() const { return false; }
void Window::hand_over(Frame&) {}
bool Window::closed() const { return false; }
bool Window::lost() const { return false; }
bool Window::out_of_memory() const { return false; }
std::string Window::shown_on() const { return "the display"; }
Wakeup* Window::wakeup() { return nullptr; }

}  // namespace particulas
