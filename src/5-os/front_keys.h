// The keys that are not the console's codes: the pace (+ faster, - slower,
// Space pause and resume) and Tab, which shows and hides whatever the front
// end draws beside the picture; and heat (> or .) and cool (< or ,), which
// the run takes from the keyboard as events of the gas (6-run/gas_event.h).
// A window or a terminal hands them over apart from the console codes, so
// that they never enter the simulation's key buffer: the first four change
// no data file, heat and cool change the gas as recorded events.  Keys
// scripted with --key as characters are the simulation's own and stay
// codes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace particulas {

enum class FrontKey : std::uint8_t { Faster, Slower, Pause, Panel, Heat, Cool };

using FrontKeyQueue = std::deque<FrontKey>;

// The front key a typed character stands for: '+', '-', ' ', Tab, '>' or
// '.' (the same key unshifted), '<' or ','.
constexpr std::optional<FrontKey> front_key(std::uint8_t character) {
    switch (character) {
        case '+': return FrontKey::Faster;
        case '-': return FrontKey::Slower;
        case ' ': return FrontKey::Pause;
        case '\t': return FrontKey::Panel;
        case '>':
        case '.': return FrontKey::Heat;
        case '<':
        case ',': return FrontKey::Cool;
        default: return std::nullopt;
    }
}

}  // namespace particulas
