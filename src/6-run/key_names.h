// The names of the keys, as --key takes them and a page hands them over, and
// the console codes each stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>


namespace particulas {

// The codes of a key named as --key takes it: one printable character,
// ESC, ENTER, TAB, BACKSPACE, a key without a character code (UP, PGUP, F1,
// ALT+F1, ...), or #N for one raw code 0..255.  Names are case-insensitive;
// a single character is taken as it stands.  nullopt for anything else.
std::optional<std::vector<std::uint8_t>> key_codes(std::string_view name);

}  // namespace particulas
