// The page's keys as a live source of console key codes.
//
// The page translates a browser key (or an on-screen button) into one of
// the key names --key takes ("H", "ESC", "UP", "ALT+F1", ...) and hands it
// to press(); the codes wait here until the run loop's next key poll takes
// them, as a window's key events wait until the poll.  Pace, pause and the
// panel's key never come here: the page handles them itself.
#pragma once

#include <string_view>

#include "platform/keyboard.h"

namespace particulas {

class PageKeys final : public KeySource {
public:
    // Called by the page (through page_key in page_api.cpp) whenever a key
    // is pressed, between animation frames.  False, with nothing queued,
    // for a name that is no key.
    bool press(std::string_view name);

    // Called by Keyboard::kbhit() at every key poll.
    void poll(KeyQueue& queue) override;

private:
    KeyQueue waiting_;
};

}  // namespace particulas
