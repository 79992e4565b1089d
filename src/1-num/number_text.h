// The one text format of every number in the data files and in the names of
// the histogram files: P significant digits, plain or exponent form, as the
// general ("%g") conversion chooses, with the trailing zeros dropped.  And
// the shortest text that reads back as a double, for tables.
//
// Both are made from the exact binary value by the program itself
// (1-num/exact_decimal, 1-num/shortest_digits), not by the C library: the
// same text on every machine, whatever its C library or its locale.
#pragma once

#include <cstddef>
#include <string>

namespace particulas {

// The longest text for a count P: sign, P digits, point, "e+308".
inline constexpr int text_capacity(int digits) { return digits + 8; }

// Writes `value` with `digits` significant digits into `buffer` and returns
// it.  Digits are those of the exact binary value, halfway cases to even; the
// decimal point is always '.'.  Infinities read "+INF"/"-INF", not-a-numbers
// "+NAN"/"-NAN".  A count of 0 is taken as 1, a negative one or one above 40
// as 40.  `buffer` must hold text_capacity(digits) characters.
char* gcvt(double value, int digits, char* buffer);

// gcvt() as a string, for text that is not built in the data files' line
// buffers: the panel, the status line, a histogram's name.
std::string gcvt_text(double value, int digits);

// The longest shortest text: sign, 17 digits, point, "e-308", and the zero.
inline constexpr int kShortestCapacity = 25;

// Writes the shortest text that reads back as exactly `value` into `buffer`
// (kShortestCapacity characters) and returns it: of the texts with the
// fewest significant digits the one nearest `value` (ties to even), in
// plain form ("0.001", "123000") or exponent form ("1e-05", "1.5e+300"),
// whichever is shorter, plain on a tie; '.' as the point whatever the
// locale.  This is the text std::to_chars(first, last, value) writes:
// "inf", "-inf", "nan" and "-nan" included.
char* shortest(double value, char* buffer);
// The same as a string, for text outside the data files' line buffers: a
// setting's value, the summary file's numbers.
std::string shortest_string(double value);
// The same for a single-precision value: the shortest text that reads back
// as exactly `value` when read as a float, so that a float keeps its own
// digits (0.0352305), not those of its binary expansion (0.035230498...).
// This is the text std::to_chars writes for a float.
char* shortest(float value, char* buffer);

}  // namespace particulas
