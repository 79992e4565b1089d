// Numbers read from text a person typed or a file holds: an option's value,
// a line of a record, a page's address.  Only the plain decimal forms are
// read, nothing before or after them, and the same way on every machine:
// not every C++ library reads floating point with from_chars (Emscripten's
// does not), so a real is checked here and converted by strtod, in the C
// locale the program never leaves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace particulas {

// A whole number: an optional '-' and digits, within 64 bits.
std::optional<std::int64_t> read_whole(std::string_view text);

// A real: an optional sign, digits with at most one point, an optional
// exponent; or "inf", "infinity" or "nan" in any case, with an optional
// sign, so that a value that is not finite can be named as the fault it is.
// A finite form whose value overflows a double reads as an infinity.
std::optional<double> read_real(std::string_view text);

// A real as read_real reads it, but digits only (no sign, no infinity, no
// NaN), and finite and above 0.
std::optional<double> read_positive_real(std::string_view text);

}  // namespace particulas
