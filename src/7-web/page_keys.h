// The page's keys as a live source of console key codes.
//
// The page translates a browser key (or an on-screen button) into one of
// the key names --key takes ("H", "ESC", "UP", "ALT+F1", "+", " ", "TAB",
// ...) and hands it to press(); what it stands for waits here until the
// keyboard next asks, as a window's key events wait.  A key that is one of
// the front end's own (+, -, Space, Tab: 5-os/front_keys.h) is handed
// over as that, apart from the console codes, as the window hands it: it
// never enters the simulation's key buffer.
#pragma once

#include <string_view>

#include "5-os/key_source.h"

namespace particulas {

class PageKeys final : public KeySource {
public:
    // Called by the page (through page_key in page_api.cpp) whenever a key
    // is pressed, between animation frames.  False, with nothing queued,
    // for a name that is no key.
    bool press(std::string_view name);
    // A front key the page's own buttons stand for (heat, cool).
    void press_front(FrontKey key) { front_.push_back(key); }

    // Called by the keyboard at every key poll and whenever it is pumped.
    void poll(KeyQueue& codes, FrontKeyQueue& front) override;

private:
    KeyQueue codes_;
    FrontKeyQueue front_;
};

}  // namespace particulas
