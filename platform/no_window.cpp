// The window of a build made without one (PARTICULAS_WINDOW=OFF, for
// machines without SDL): no display can ever be opened, so a run that asks
// for a window ends as it does where there is no display, and --headless
// runs as everywhere.  Linked in place of platform/sdl_window.cpp.
#include "platform/sdl_window.h"

namespace particulas {

std::unique_ptr<SdlWindow> SdlWindow::open(int, int, std::string* why) {
    if (why != nullptr) *why = "this build of particulas has no window";
    return nullptr;
}

SdlWindow::~SdlWindow() = default;

void SdlWindow::show(FrameSource) {}

void SdlWindow::poll(KeyQueue&) {}

bool SdlWindow::closed() const { return closed_; }

bool SdlWindow::panel_shown() const { return panel_shown_; }

void SdlWindow::present() {}

}  // namespace particulas
