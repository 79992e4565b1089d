#include "1-num/exact_decimal.h"

#include <bit>

#include "1-num/big_uint.h"
#include "1-num/bit_cast.h"

namespace particulas {

namespace {

constexpr std::uint32_t kGroup = 1000000000;  // nine digits at a time
constexpr int kGroupDigits = 9;

// value = significand x 2^exponent, the significand with its hidden bit.
struct Binary {
    std::uint64_t significand;
    int exponent;
    bool lower_gap_is_half;  // a power of two above the least normal: the double below is nearer
};

Binary decompose(double value) {
    const auto bits = bit_cast<std::uint64_t>(value);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return {fraction, -1074, false};
    return {fraction | (std::uint64_t{1} << 52), field - 1075, fraction == 0 && field > 1};
}

Binary decompose(float value) {
    const auto bits = bit_cast<std::uint32_t>(value);
    const int field = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint64_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
    if (field == 0) return {fraction, -149, false};
    return {fraction | (std::uint64_t{1} << 23), field - 150, fraction == 0 && field > 1};
}

void append(DecimalDigits& d, int digit) { d.digit[d.count++] = static_cast<std::uint8_t>(digit); }

// The nine digits of a group, most significant first; returns how many
// lead before the first nonzero one.
int group_digits(std::uint32_t group, std::uint8_t (&out)[kGroupDigits]) {
    for (int i = kGroupDigits - 1; i >= 0; --i, group /= 10) out[i] = static_cast<std::uint8_t>(group % 10);
    int leading = 0;
    while (leading < kGroupDigits && out[leading] == 0) ++leading;
    return leading;
}

void append_group(DecimalDigits& d, std::uint32_t group, bool all) {
    std::uint8_t digits[kGroupDigits];
    const int leading = group_digits(group, digits);
    for (int i = all ? 0 : leading; i < kGroupDigits; ++i) append(d, digits[i]);
}

}  // namespace

DecimalDigits exact_digits(double magnitude, int wanted) {
    Binary b = decompose(magnitude);
    const int zeros = std::countr_zero(b.significand);
    b.significand >>= zeros;
    b.exponent += zeros;

    DecimalDigits d;
    if (b.exponent >= 0) {
        // A whole number: all its digits, from groups of nine taken off the
        // bottom.
        BigUint n(b.significand);
        n.shift_left(b.exponent);
        std::uint32_t groups[40];
        int count = 0;
        while (!n.is_zero()) groups[count++] = n.divide(kGroup);
        append_group(d, groups[count - 1], false);
        for (int i = count - 2; i >= 0; --i) append_group(d, groups[i], true);
        d.exponent = d.count - 1;
        return d;
    }

    // The whole part fits 64 bits, since the significand does; the
    // fraction F / 2^L gives nine more digits each time it is multiplied by
    // 10^9, its whole part taken off.
    const int shift = -b.exponent;
    const std::uint64_t whole = shift < 64 ? b.significand >> shift : 0;
    BigUint fraction(shift < 64 ? b.significand & ((std::uint64_t{1} << shift) - 1) : b.significand);
    if (whole != 0) {
        std::uint64_t w = whole;
        int digits = 0;
        for (std::uint64_t p = w; p != 0; p /= 10) ++digits;
        char text[20];
        for (int i = digits - 1; i >= 0; --i, w /= 10) text[i] = static_cast<char>(w % 10);
        for (int i = 0; i < digits; ++i) append(d, text[i]);
        d.exponent = digits - 1;
    }
    int next_exponent = -1;  // of the next fraction digit
    while (!fraction.is_zero() && d.count < wanted) {
        fraction.multiply(kGroup);
        std::uint8_t digits[kGroupDigits];
        group_digits(fraction.take_above(shift), digits);
        for (int i = 0; i < kGroupDigits; ++i, --next_exponent) {
            if (d.count == 0) {
                if (digits[i] == 0) continue;  // leading zeros of a value below 1
                d.exponent = next_exponent;
            }
            append(d, digits[i]);
        }
    }
    d.more = !fraction.is_zero();
    return d;
}

void add_unit(DecimalDigits& d, int count) {
    int i = count - 1;
    while (i >= 0 && d.digit[i] == 9) d.digit[i--] = 0;
    if (i >= 0) {
        ++d.digit[i];
    } else {
        d.digit[0] = 1;
        ++d.exponent;
    }
}

void round_digits(DecimalDigits& d, int count) {
    if (d.count > count) {
        const int next = d.digit[count];
        bool beyond = d.more;
        for (int i = count + 1; i < d.count && !beyond; ++i) beyond = d.digit[i] != 0;
        const bool up = next > 5 || (next == 5 && (beyond || (d.digit[count - 1] & 1u) != 0));
        d.count = count;
        if (up) add_unit(d, count);
    }
    while (d.count < count) d.digit[d.count++] = 0;
    d.more = false;
}

namespace {

// Compares digits x 10^s with bound x 2^t, exactly: both are brought to
// whole numbers by moving the negative powers to the other side.
int compare_scaled(std::uint64_t digits, int s, std::uint64_t bound, int t) {
    BigUint left(digits), right(bound);
    if (s >= 0) {
        left.multiply_by_power_of_5(s);
    } else {
        right.multiply_by_power_of_5(-s);
    }
    const int least = s < t ? s : t;
    left.shift_left(s - least);
    right.shift_left(t - least);
    return compare(left, right);
}

// Whether the decimal lies in the interval that rounds to the binary
// number `b`, of a double or a float alike.
bool reads_back_in(const Binary& b, std::uint64_t digits, int count, int exponent) {
    const int s = exponent - count + 1;
    // The interval's ends lie halfway to the neighbouring numbers of its kind.
    const int above = compare_scaled(digits, s, 2 * b.significand + 1, b.exponent - 1);
    const int below = b.lower_gap_is_half ? compare_scaled(digits, s, 4 * b.significand - 1, b.exponent - 2)
                                          : compare_scaled(digits, s, 2 * b.significand - 1, b.exponent - 1);
    const bool ends_included = (b.significand & 1u) == 0;
    return ends_included ? (below >= 0 && above <= 0) : (below > 0 && above < 0);
}

}  // namespace

bool reads_back_as(std::uint64_t digits, int count, int exponent, double value) {
    return reads_back_in(decompose(value), digits, count, exponent);
}

bool reads_back_as(std::uint64_t digits, int count, int exponent, float value) {
    return reads_back_in(decompose(value), digits, count, exponent);
}

}  // namespace particulas
