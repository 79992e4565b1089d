// A double's exact decimal value, as the number texts need it: its leading
// digits, rounded to a count of digits with ties to even, and whether a
// decimal reads back as the double.  Every double is a whole number times a
// power of two, so its decimal expansion ends; nothing here approximates,
// and nothing depends on the C library's conversions or its locale.
#pragma once

#include <cstdint>

namespace particulas {

struct DecimalDigits {
    // Enough for every digit of the largest double's whole part (309), and
    // the fraction digits asked for plus one group of nine.
    static constexpr int kCapacity = 340;
    std::uint8_t digit[kCapacity] = {};  // 0..9, the first one not 0
    int count = 0;                       // digits held
    int exponent = 0;                    // value = d0.d1d2... x 10^exponent
    bool more = false;                   // a nonzero digit follows the last held
};

// The leading digits of a finite `magnitude` > 0: at least `wanted` of them
// (at most 200), or all when it has fewer; every digit of a whole number.
DecimalDigits exact_digits(double magnitude, int wanted);

// Rounds to exactly `count` digits (1 to 200), to nearest with ties to
// even, padding with zeros; a carry past the first digit (9.99 to 10.0)
// raises the exponent.
void round_digits(DecimalDigits& digits, int count);

// One unit up in the last of the first `count` digits, carried as far as
// it goes: 9.99 becomes 10.0, its exponent raised.
void add_unit(DecimalDigits& digits, int count);

// Whether the decimal `digits` x 10^(exponent - count + 1), a whole number
// of `count` digits (at most 19) times a power of ten, reads back as the
// finite, positive `value`: whether it lies in the interval that rounds to
// `value`, its ends included when `value`'s significand is even (ties go to
// even).
bool reads_back_as(std::uint64_t digits, int count, int exponent, double value);
// The same for a float: whether the decimal reads back as the float `value`
// (when read as a float, not as a double).
bool reads_back_as(std::uint64_t digits, int count, int exponent, float value);

}  // namespace particulas
