// The shortest digits of a double or a float: of the decimals that read
// back as the value (that lie in the interval that rounds to it, its ends
// included when its significand is even), those with the fewest
// significant digits, and of these the one nearest the value, ties to
// even.  Exact, in 64- and 128-bit integer arithmetic: the value's
// interval scaled by a power of ten held to 125 bits, which is enough that
// every digit that matters is the exact one (the method of Ulf Adams's
// Ryu, PLDI 2018, written here for both formats).
#pragma once

#include <cstdint>

namespace particulas {

struct ShortDecimal {
    std::uint64_t digits = 0;  // the significant digits as a whole number, its last digit not 0
    int count = 0;             // how many there are (1 to 17)
    int exponent = 0;          // the value is d0.d1d2... x 10^exponent
};

// For a finite `magnitude` > 0.
ShortDecimal shortest_decimal(double magnitude);
// The digits that read back as the float `magnitude` when read as a float.
ShortDecimal shortest_decimal(float magnitude);

}  // namespace particulas
