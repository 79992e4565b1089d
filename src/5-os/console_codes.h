// The console's key codes, the one vocabulary of every key source: a key
// with a character code is that code, a key without one the two codes 0
// and its PC scan code.
#pragma once

#include <cstdint>
#include <vector>

namespace particulas {

// Console codes of the keys a run acts on.
inline constexpr std::uint8_t kCodeEsc = 27;
inline constexpr std::uint8_t kCodeEnter = 13;
inline constexpr std::uint8_t kCodeTab = 9;
inline constexpr std::uint8_t kCodeBackspace = 8;

// PC scan codes of keys without a character code; such a key arrives as the
// two codes 0, scan code.
enum class Extended : std::uint8_t {
    F1 = 59, F2, F3, F4, F5, F6, F7, F8, F9, F10,   // 59 .. 68
    Home = 71, Up = 72, PgUp = 73, Left = 75, Right = 77,
    End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83,
    AltF1 = 104, AltF2, AltF3, AltF4, AltF5, AltF6, AltF7, AltF8, AltF9,
    AltF10,                                          // 104 .. 113
};

inline std::vector<std::uint8_t> extended_codes(Extended key) {
    return {0, static_cast<std::uint8_t>(key)};
}

}  // namespace particulas
