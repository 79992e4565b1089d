// The 8 x 8 bitmap font of the screen: one glyph for every printable ASCII
// character, 32 (space) to 126 (~), and for the few Latin-1 characters the
// panel's words need (the accented vowels of Portuguese, c cedilla, the
// middle dot).  Capitals and digits stand on rows 0-6, descenders use row
// 7, and column 7 stays clear so that letters in a row never touch.  The
// screen's own texts are ASCII.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace particulas {

inline constexpr int kGlyphSize = 8;
inline constexpr unsigned char kFirstGlyph = 32;
inline constexpr unsigned char kLastGlyph = 126;

// Eight rows, top first; in each row bit 7 is the leftmost column.
using Glyph = std::array<std::uint8_t, kGlyphSize>;

// The glyph of the code `c` (ASCII, or Latin-1 above it); a code the font
// has no glyph for gives an empty cell.
const Glyph& glyph_of(unsigned char c);
bool has_glyph(unsigned char c);

// UTF-8 text as the font's codes, one byte a character, for outtextxy: a
// character the font has no glyph for becomes '?'.
std::string font_codes(std::string_view text);

}  // namespace particulas
