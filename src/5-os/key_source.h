// What a live source of keys (a window, a terminal, a page) hands the run:
// console key codes 0..255 (5-os/console_codes.h), and apart from them
// the front end's own keys (5-os/front_keys.h).
#pragma once

#include <cstdint>
#include <deque>

#include "5-os/console_codes.h"
#include "5-os/front_keys.h"

namespace particulas {

using KeyQueue = std::deque<std::uint8_t>;

// A live feeder of key codes.  poll() must never block; it appends whatever
// arrived since the last poll: console codes to `codes`, front keys to
// `front`.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual void poll(KeyQueue& codes, FrontKeyQueue& front) = 0;
    // Whether the key poll of this pass should ask it; pump() always asks.
    // A source whose poll is a system call (a terminal) is asked at most
    // once a tick of the system's clock: flat out, a pass takes a couple of
    // microseconds, which a poll() a pass would nearly double, while a key
    // read a few milliseconds after it was typed is read as soon as a
    // person can tell.
    virtual bool due_at_key_poll() { return true; }
};

}  // namespace particulas
