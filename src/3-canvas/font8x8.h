// The 8 x 8 bitmap font of the screen: one glyph for every printable ASCII
// character, 32 (space) to 126 (~).  Capitals and digits stand on rows 0-6,
// descenders use row 7, and column 7 stays clear so that letters in a row
// never touch.
#pragma once

#include <array>
#include <cstdint>

namespace particulas {

inline constexpr int kGlyphSize = 8;
inline constexpr unsigned char kFirstGlyph = 32;
inline constexpr unsigned char kLastGlyph = 126;

// Eight rows, top first; in each row bit 7 is the leftmost column.
using Glyph = std::array<std::uint8_t, kGlyphSize>;

// The glyph of `c`; characters outside 32..126 have no glyph and give an
// empty cell.
const Glyph& glyph_of(unsigned char c);

}  // namespace particulas
