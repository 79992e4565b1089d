// The keys that belong to the front end, not to the simulation: the pace
// (+ faster, - slower, Space pause and resume) and Tab, which shows and
// hides whatever the front end draws beside the picture.  A window or a
// terminal hands them over apart from the console codes, so that they never
// enter the simulation's key buffer: they cost no pass and change no data
// file.  Keys scripted with --key are the simulation's own and stay codes.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

namespace particulas {

enum class FrontKey : std::uint8_t { Faster, Slower, Pause, Panel };

using FrontKeyQueue = std::deque<FrontKey>;

// The front key a typed character stands for: '+', '-', ' ' or Tab.
constexpr std::optional<FrontKey> front_key(std::uint8_t character) {
    switch (character) {
        case '+': return FrontKey::Faster;
        case '-': return FrontKey::Slower;
        case ' ': return FrontKey::Pause;
        case '\t': return FrontKey::Panel;
        default: return std::nullopt;
    }
}

}  // namespace particulas
