/*
 * Turns rows of hex digits, one digit a pixel, into a frame of colour numbers; the digits are
 * checked while compiling, so the conversion at run time tests nothing.
 */
#include "3-canvas/icon.h"

#include "3-canvas/icon_pixels.h"

namespace particulas {

namespace {

// The extra one is each row's closing zero: 64 x 65 = 4160 bytes.
static_assert(sizeof kIconRows == kIconSize * (kIconSize + 1), "the icon is 64 rows of 64 pixels");

constexpr bool is_digit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Every row whole: a row too long fails the array's size, one too short this.
constexpr bool rows_whole() {
    for (const auto& row : kIconRows) {
        for (int x = 0; x < kIconSize; ++x) {
            if (!is_digit(row[x])) return false;
        }
    }
    return true;
}
static_assert(rows_whole(), "every row of the icon is 64 hex digits");

// Holds only for what is_digit accepts: 'c' gives 12, but a capital 'C' would give 67 - 48 = 19,
// beyond the palette.
int digit(char c) { return c >= 'a' ? c - 'a' + 10 : c - '0'; }

}  // namespace

Frame program_icon() {
    Frame icon;
    icon.width = kIconSize;
    icon.height = kIconSize;
    icon.pixels.reserve(static_cast<std::size_t>(kIconSize) * kIconSize);
    for (const char* row : kIconRows) {
        for (int x = 0; x < kIconSize; ++x) icon.pixels.push_back(static_cast<std::uint8_t>(digit(row[x])));
    }
    return icon;
}

}  // namespace particulas
