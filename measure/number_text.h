// The one text format of every number in the data files and in the names of
// the histogram files: P significant digits, plain or exponent form, as the
// general ("%g") conversion chooses, with the trailing zeros dropped.
#pragma once

#include <cstddef>

namespace particulas {

// The longest text for a count P: sign, P digits, point, "e+308".
inline constexpr int text_capacity(int digits) { return digits + 8; }

// Writes `value` with `digits` significant digits into `buffer` and returns
// it.  Digits are those of the exact binary value, halfway cases to even; the
// decimal point is always '.'.  Infinities read "+INF"/"-INF", not-a-numbers
// "+NAN"/"-NAN".  A count of 0 is taken as 1, a negative one or one above 40
// as 40.  `buffer` must hold text_capacity(digits) characters.
char* gcvt(double value, int digits, char* buffer);

}  // namespace particulas
