// Extended precision in software: the x87's arithmetic (a 64-bit
// significand, round to nearest, ties to even, in its default extended
// precision control) on 64-bit integers alone, for machines whose
// `long double` is another format (arm64 and WebAssembly: 113 bits;
// others: plain double).  It does what the simulation needs and nothing more:
// construction from float, double and integers; +, -, *, / and negation;
// the roundings to float and double; the comparisons; truncation to an
// integer.
//
// A value is kept unpacked: a class (zero, finite, infinity, not-a-number),
// a sign, and for finite values a significand with its top bit set and the
// exponent of that bit, value = significand * 2^(exponent - 63).  Every
// operation forms its exact result (or the exact result's leading 128 bits
// and whether anything nonzero follows), then rounds once, by
// round_bits(), to the grid of its destination:
//
//   extended   64 bits, least normal exponent -16382, largest 16383
//   double     53 bits, -1022, 1023
//   float      24 bits, -126, 127
//
// Below the least normal exponent the grid keeps its spacing (gradual
// underflow), so denormal results of the x87 and subnormal doubles and
// floats come out exactly; above the largest, results become infinities.
// Not-a-numbers follow the x87 too: an invalid operation (0/0, inf - inf,
// 0 * inf) gives its default NaN, negative with significand 0xC000...0; an
// operand NaN passes through quieted, the larger significand winning when
// both are NaN and the positive one on a tie; negation flips a NaN's sign,
// subtraction does not.
//
// No 128-bit integer type is used: Emscripten's wasm32 has one, but as
// library calls, and one code path everywhere is what the x86-64 tests hold
// to the x87.
#pragma once

#include <bit>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>

#include "1-num/bit_cast.h"

namespace particulas {

namespace soft_real_detail {

// A 128-bit unsigned integer as two halves.
struct U128 {
    std::uint64_t hi = 0, lo = 0;
};

constexpr U128 multiply(std::uint64_t a, std::uint64_t b) {
    constexpr std::uint64_t kLow = 0xFFFFFFFFu;
    const std::uint64_t a0 = a & kLow, a1 = a >> 32, b0 = b & kLow, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & kLow) + (p10 & kLow);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & kLow)};
}

// (u1 * 2^64 + u0) / v for a v with its top bit set and u1 < v, so that the
// quotient fits 64 bits: the two-digit long division of Hacker's Delight
// (divlu), in 32-bit digits.
constexpr std::uint64_t divide(std::uint64_t u1, std::uint64_t u0, std::uint64_t v, std::uint64_t& remainder) {
    constexpr std::uint64_t b = std::uint64_t{1} << 32;
    const std::uint64_t vn1 = v >> 32, vn0 = v & (b - 1);
    const std::uint64_t un1 = u0 >> 32, un0 = u0 & (b - 1);

    std::uint64_t q1 = u1 / vn1;
    std::uint64_t rhat = u1 - q1 * vn1;
    while (q1 >= b || q1 * vn0 > b * rhat + un1) {
        --q1;
        rhat += vn1;
        if (rhat >= b) break;
    }
    const std::uint64_t un21 = u1 * b + un1 - q1 * v;  // modulo 2^64, as intended

    std::uint64_t q0 = un21 / vn1;
    rhat = un21 - q0 * vn1;
    while (q0 >= b || q0 * vn0 > b * rhat + un0) {
        --q0;
        rhat += vn1;
        if (rhat >= b) break;
    }
    remainder = un21 * b + un0 - q0 * v;
    return q1 * b + q0;
}

// v / 2^d with every bit shifted out ORed into the lowest bit kept, so that
// a later rounding still sees that something nonzero was there.
constexpr U128 shift_right_jamming(U128 v, std::int64_t d) {
    if (d == 0) return v;
    if (d < 64) {
        const bool lost = (v.lo << (64 - d)) != 0;
        return {v.hi >> d, ((v.hi << (64 - d)) | (v.lo >> d)) | std::uint64_t{lost}};
    }
    if (d < 128) {
        const bool lost = v.lo != 0 || (d > 64 && (v.hi << (128 - d)) != 0);
        return {0, (d == 64 ? v.hi : v.hi >> (d - 64)) | std::uint64_t{lost}};
    }
    return {0, std::uint64_t{v.hi != 0 || v.lo != 0}};
}

constexpr int leading_zeros(U128 v) {
    return v.hi != 0 ? std::countl_zero(v.hi) : 64 + std::countl_zero(v.lo);
}

constexpr U128 shift_left(U128 v, int d) {
    if (d == 0) return v;
    if (d < 64) return {(v.hi << d) | (v.lo >> (64 - d)), v.lo << d};
    return {v.lo << (d - 64), 0};
}

// m * 2^q, the result of a rounding.
struct Rounded {
    std::uint64_t m = 0;
    std::int32_t q = 0;
};

// Rounds the positive value x * 2^(top - 127), where x has its top bit set
// and `sticky` says whether nonzero bits follow x, to `precision` bits
// (at most 64), round to nearest, ties to even.  Below `min_exponent` the
// grid keeps the spacing of that binade, so fewer bits are kept; none at
// all when the value lies below half its spacing.  The result has at most
// `precision` bits, or is 2^precision exactly when the rounding carried.
constexpr Rounded round_bits(U128 x, bool sticky, std::int32_t top, int precision, std::int32_t min_exponent) {
    std::int64_t keep = precision;
    if (top < min_exponent) keep -= std::int64_t{min_exponent} - top;
    const std::int32_t q = static_cast<std::int32_t>(top - keep + 1);
    if (keep < 0) return {0, q};

    // The kept bits are x's top `keep`; the first bit below them decides,
    // and ties go to an even result.
    const int shift = 128 - static_cast<int>(keep);  // 64 .. 128
    std::uint64_t kept = 0;
    bool round = false, rest = sticky;
    if (shift == 128) {
        round = (x.hi >> 63) != 0;
        rest = rest || (x.hi << 1) != 0 || x.lo != 0;
    } else if (shift == 64) {
        kept = x.hi;
        round = (x.lo >> 63) != 0;
        rest = rest || (x.lo << 1) != 0;
    } else {
        const int r = shift - 64;  // 1 .. 63
        kept = x.hi >> r;
        round = ((x.hi >> (r - 1)) & 1u) != 0;
        rest = rest || (x.hi & ((std::uint64_t{1} << (r - 1)) - 1)) != 0 || x.lo != 0;
    }
    if (round && (rest || (kept & 1u) != 0)) {
        ++kept;
        if (kept == 0) return {std::uint64_t{1} << 63, q + 1};  // 2^64: carried out of 64 kept bits
    }
    return {kept, q};
}

}  // namespace soft_real_detail

class SoftReal {
public:
    // The x87 register image: sign and biased exponent, and the 64-bit
    // significand with its explicit integer bit.
    struct X87Image {
        std::uint16_t sign_exponent = 0;
        std::uint64_t significand = 0;
        friend constexpr bool operator==(const X87Image&, const X87Image&) = default;
    };

    constexpr SoftReal() = default;  // +0
    constexpr SoftReal(float value)  // NOLINT: implicit, as the widening of a float to long double
        : SoftReal(from_binary(bit_cast<std::uint32_t>(value), 23, 8)) {}
    constexpr SoftReal(double value)  // NOLINT: implicit, as the widening of a double to long double
        : SoftReal(from_binary(bit_cast<std::uint64_t>(value), 52, 11)) {}
    // Every integer of up to 64 bits is exact.
    template <std::integral I>
    constexpr SoftReal(I value) {  // NOLINT: implicit, as the conversion of an integer to long double
        if (value == 0) return;
        std::uint64_t magnitude = static_cast<std::uint64_t>(value);
        if constexpr (std::is_signed_v<I>) {
            negative_ = value < 0;
            if (negative_) magnitude = 0 - magnitude;
        }
        const int zeros = std::countl_zero(magnitude);
        kind_ = Kind::finite;
        significand_ = magnitude << zeros;
        exponent_ = 63 - zeros;
    }

    // The x87 value with this register image.  An unnormal (exponent field
    // not 0, integer bit clear) is an invalid operand to the x87 and gives
    // the default NaN.
    static constexpr SoftReal from_x87(X87Image image) {
        SoftReal r;
        r.negative_ = (image.sign_exponent >> 15) != 0;
        const int field = image.sign_exponent & 0x7FFF;
        const std::uint64_t sig = image.significand;
        if (field == 0x7FFF) {
            if ((sig << 1) == 0) {
                r.kind_ = Kind::infinity;
            } else {
                r.kind_ = Kind::nan;
                r.significand_ = sig | kQuietNan;
            }
        } else if (field == 0) {
            if (sig != 0) r.set_finite(sig, -16382 - 63 + 63);
        } else if ((sig >> 63) == 0) {
            r = default_nan();
        } else {
            r.kind_ = Kind::finite;
            r.significand_ = sig;
            r.exponent_ = field - kExtendedBias;
        }
        return r;
    }

    constexpr X87Image x87_image() const {
        const std::uint16_t sign = negative_ ? 0x8000u : 0u;
        switch (kind_) {
            case Kind::zero: return {sign, 0};
            case Kind::infinity: return {static_cast<std::uint16_t>(sign | 0x7FFFu), std::uint64_t{1} << 63};
            case Kind::nan: return {static_cast<std::uint16_t>(sign | 0x7FFFu), significand_};
            case Kind::finite: break;
        }
        if (exponent_ < kExtendedMinExponent) {  // denormal: exact on its grid
            return {sign, significand_ >> (kExtendedMinExponent - exponent_)};
        }
        return {static_cast<std::uint16_t>(sign | (exponent_ + kExtendedBias)), significand_};
    }

    constexpr explicit operator float() const { return bit_cast<float>(static_cast<std::uint32_t>(to_binary(23, 8))); }
    constexpr explicit operator double() const { return bit_cast<double>(to_binary(52, 11)); }

    // Truncation toward zero.  A value with no such integer (out of range,
    // infinite, not a number) gives the least integer, as the x87's
    // "integer indefinite".
    template <std::signed_integral I>
    constexpr explicit operator I() const {
        constexpr I least = std::numeric_limits<I>::min();
        if (kind_ == Kind::zero) return 0;
        if (kind_ != Kind::finite) return least;
        if (exponent_ < 0) return 0;
        if (exponent_ >= std::numeric_limits<I>::digits) return least;  // -2^digits is the least anyway
        const std::uint64_t magnitude = significand_ >> (63 - exponent_);
        return negative_ ? static_cast<I>(-static_cast<std::int64_t>(magnitude)) : static_cast<I>(magnitude);
    }

    friend constexpr SoftReal operator-(SoftReal a) {
        a.negative_ = !a.negative_;
        return a;
    }
    friend constexpr SoftReal operator+(SoftReal a, SoftReal b) { return add(a, b, false); }
    friend constexpr SoftReal operator-(SoftReal a, SoftReal b) { return add(a, b, true); }
    friend constexpr SoftReal operator*(SoftReal a, SoftReal b) { return multiply(a, b); }
    friend constexpr SoftReal operator/(SoftReal a, SoftReal b) { return divide(a, b); }
    constexpr SoftReal& operator+=(SoftReal b) { return *this = *this + b; }
    constexpr SoftReal& operator-=(SoftReal b) { return *this = *this - b; }
    constexpr SoftReal& operator*=(SoftReal b) { return *this = *this * b; }
    constexpr SoftReal& operator/=(SoftReal b) { return *this = *this / b; }

    // IEEE comparisons: a NaN is unordered with everything, itself included;
    // the two zeros are equal.
    friend constexpr std::partial_ordering operator<=>(SoftReal a, SoftReal b) {
        if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return std::partial_ordering::unordered;
        const int sa = a.signum(), sb = b.signum();
        if (sa != sb) return sa <=> sb;
        if (sa == 0) return std::partial_ordering::equivalent;
        const std::partial_ordering magnitude = compare_magnitudes(a, b);
        return sa > 0 ? magnitude : 0 <=> magnitude;
    }
    friend constexpr bool operator==(SoftReal a, SoftReal b) { return (a <=> b) == 0; }

private:
    enum class Kind : std::uint8_t { zero, finite, infinity, nan };

    static constexpr int kExtendedBias = 16383;
    static constexpr std::int32_t kExtendedMinExponent = -16382;
    static constexpr std::int32_t kExtendedMaxExponent = 16383;
    static constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kQuietNan = std::uint64_t{3} << 62;  // integer and quiet bits

    using U128 = soft_real_detail::U128;

    static constexpr SoftReal default_nan() {
        SoftReal r;
        r.kind_ = Kind::nan;
        r.negative_ = true;
        r.significand_ = kQuietNan;
        return r;
    }

    static constexpr SoftReal infinity(bool negative) {
        SoftReal r;
        r.kind_ = Kind::infinity;
        r.negative_ = negative;
        return r;
    }

    static constexpr SoftReal zero(bool negative) {
        SoftReal r;
        r.negative_ = negative;
        return r;
    }

    // A nonzero significand whose lowest bit weighs 2^(top - 63), normalised.
    constexpr void set_finite(std::uint64_t sig, std::int32_t top) {
        const int zeros = std::countl_zero(sig);
        kind_ = Kind::finite;
        significand_ = sig << zeros;
        exponent_ = top - zeros;
    }

    // A float (23 fraction bits, 8 exponent bits) or double (52, 11), exactly.
    // A signalling NaN is quieted, as the x87 does when it loads one.
    static constexpr SoftReal from_binary(std::uint64_t bits, int fraction_bits, int exponent_bits) {
        SoftReal r;
        r.negative_ = ((bits >> (fraction_bits + exponent_bits)) & 1u) != 0;
        const int max_field = (1 << exponent_bits) - 1;
        const int bias = max_field >> 1;
        const int field = static_cast<int>((bits >> fraction_bits) & static_cast<std::uint64_t>(max_field));
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << fraction_bits) - 1);
        if (field == max_field) {
            if (fraction == 0) {
                r.kind_ = Kind::infinity;
            } else {
                r.kind_ = Kind::nan;
                r.significand_ = kQuietNan | (fraction << (63 - fraction_bits));
            }
        } else if (field == 0) {
            if (fraction != 0) r.set_finite(fraction, 1 - bias - fraction_bits + 63);
        } else {
            r.kind_ = Kind::finite;
            r.significand_ = kTopBit | (fraction << (63 - fraction_bits));
            r.exponent_ = field - bias;
        }
        return r;
    }

    // The bits of the nearest float or double.
    constexpr std::uint64_t to_binary(int fraction_bits, int exponent_bits) const {
        const std::uint64_t sign = std::uint64_t{negative_} << (fraction_bits + exponent_bits);
        const int max_field = (1 << exponent_bits) - 1;
        const int bias = max_field >> 1;
        const std::uint64_t all_ones = static_cast<std::uint64_t>(max_field) << fraction_bits;
        const std::uint64_t fraction_mask = (std::uint64_t{1} << fraction_bits) - 1;
        switch (kind_) {
            case Kind::zero: return sign;
            case Kind::infinity: return sign | all_ones;
            case Kind::nan:  // the payload's leading bits; the quiet bit stays set
                return sign | all_ones | ((significand_ >> (63 - fraction_bits)) & fraction_mask);
            case Kind::finite: break;
        }
        const int precision = fraction_bits + 1;
        const soft_real_detail::Rounded r =
            soft_real_detail::round_bits({significand_, 0}, false, exponent_, precision, 1 - bias);
        if (r.m == 0) return sign;
        const int width = std::bit_width(r.m);
        const std::int32_t top = r.q + width - 1;
        if (top > bias) return sign | all_ones;
        if (top < 1 - bias) return sign | r.m;  // subnormal: the grid of the least binade
        const std::uint64_t m = width <= precision ? r.m << (precision - width) : r.m >> (width - precision);
        return sign | (static_cast<std::uint64_t>(top + bias) << fraction_bits) | (m & fraction_mask);
    }

    // The exact positive value x * 2^(top - 127) (x with its top bit set,
    // `sticky` for nonzero bits beyond it), signed and rounded to extended.
    static constexpr SoftReal rounded(bool negative, U128 x, bool sticky, std::int32_t top) {
        const soft_real_detail::Rounded r =
            soft_real_detail::round_bits(x, sticky, top, 64, kExtendedMinExponent);
        if (r.m == 0) return zero(negative);
        const int width = std::bit_width(r.m);
        const std::int32_t result_top = r.q + width - 1;
        if (result_top > kExtendedMaxExponent) return infinity(negative);
        SoftReal result;
        result.kind_ = Kind::finite;
        result.negative_ = negative;
        result.significand_ = r.m << (64 - width);
        result.exponent_ = result_top;
        return result;
    }

    // The NaN an operation with a NaN operand gives.
    static constexpr SoftReal propagate_nan(SoftReal a, SoftReal b) {
        if (a.kind_ != Kind::nan) return b;
        if (b.kind_ != Kind::nan) return a;
        if (a.significand_ != b.significand_) return a.significand_ > b.significand_ ? a : b;
        return a.negative_ ? b : a;
    }

    constexpr int signum() const {
        if (kind_ == Kind::zero) return 0;
        return negative_ ? -1 : 1;
    }

    static constexpr std::partial_ordering compare_magnitudes(SoftReal a, SoftReal b) {
        if (a.kind_ == Kind::infinity || b.kind_ == Kind::infinity) {
            return (a.kind_ == Kind::infinity) <=> (b.kind_ == Kind::infinity);
        }
        if (a.exponent_ != b.exponent_) return a.exponent_ <=> b.exponent_;
        return a.significand_ <=> b.significand_;
    }

    static constexpr SoftReal add(SoftReal a, SoftReal b, bool subtract) {
        if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return propagate_nan(a, b);
        if (subtract) b.negative_ = !b.negative_;
        if (a.kind_ == Kind::infinity) {
            if (b.kind_ == Kind::infinity && a.negative_ != b.negative_) return default_nan();
            return a;
        }
        if (b.kind_ == Kind::infinity) return b;
        if (b.kind_ == Kind::zero) return a.kind_ == Kind::zero ? zero(a.negative_ && b.negative_) : a;
        if (a.kind_ == Kind::zero) return b;

        if (compare_magnitudes(a, b) < 0) {
            const SoftReal larger = b;
            b = a;
            a = larger;
        }
        // a's significand at bits 127..64; b's aligned below it.  A shift of
        // more than 64 leaves a's top 63 bits untouched even when b is
        // subtracted, so the jammed lowest bit is far below the rounding.
        const U128 x{a.significand_, 0};
        const U128 y = soft_real_detail::shift_right_jamming({b.significand_, 0},
                                                             std::int64_t{a.exponent_} - b.exponent_);
        std::int32_t top = a.exponent_;
        U128 sum;
        if (a.negative_ == b.negative_) {
            sum.lo = x.lo + y.lo;
            sum.hi = x.hi + y.hi + std::uint64_t{sum.lo < x.lo};
            if (sum.hi < x.hi) {  // carried into bit 128
                sum = soft_real_detail::shift_right_jamming(sum, 1);
                sum.hi |= kTopBit;
                ++top;
            }
        } else {
            sum.lo = x.lo - y.lo;
            sum.hi = x.hi - y.hi - std::uint64_t{x.lo < y.lo};
            if (sum.hi == 0 && sum.lo == 0) return SoftReal{};  // x - x is +0
            const int zeros = soft_real_detail::leading_zeros(sum);
            sum = soft_real_detail::shift_left(sum, zeros);
            top -= zeros;
        }
        return rounded(a.negative_, sum, false, top);
    }

    static constexpr SoftReal multiply(SoftReal a, SoftReal b) {
        if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return propagate_nan(a, b);
        const bool negative = a.negative_ != b.negative_;
        if (a.kind_ == Kind::infinity || b.kind_ == Kind::infinity) {
            if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) return default_nan();
            return infinity(negative);
        }
        if (a.kind_ == Kind::zero || b.kind_ == Kind::zero) return zero(negative);
        U128 product = soft_real_detail::multiply(a.significand_, b.significand_);
        std::int32_t top = a.exponent_ + b.exponent_ + 1;
        if ((product.hi >> 63) == 0) {
            product = soft_real_detail::shift_left(product, 1);
            --top;
        }
        return rounded(negative, product, false, top);
    }

    static constexpr SoftReal divide(SoftReal a, SoftReal b) {
        if (a.kind_ == Kind::nan || b.kind_ == Kind::nan) return propagate_nan(a, b);
        const bool negative = a.negative_ != b.negative_;
        if (a.kind_ == Kind::infinity) return b.kind_ == Kind::infinity ? default_nan() : infinity(negative);
        if (b.kind_ == Kind::infinity) return zero(negative);
        if (b.kind_ == Kind::zero) return a.kind_ == Kind::zero ? default_nan() : infinity(negative);
        if (a.kind_ == Kind::zero) return zero(negative);

        // The quotient of the significands to 128 bits beyond the binary
        // point, in two long divisions; the remainder tells whether it is
        // exact.
        const std::uint64_t sa = a.significand_, sb = b.significand_;
        const bool whole = sa >= sb;  // quotient in [1, 2) rather than [1/2, 1)
        std::uint64_t r1 = 0, r2 = 0;
        const std::uint64_t q1 = soft_real_detail::divide(whole ? sa - sb : sa, 0, sb, r1);
        const std::uint64_t q2 = soft_real_detail::divide(r1, 0, sb, r2);
        std::int32_t top = a.exponent_ - b.exponent_;
        if (whole) {
            const U128 x{kTopBit | (q1 >> 1), (q1 << 63) | (q2 >> 1)};
            return rounded(negative, x, (q2 & 1u) != 0 || r2 != 0, top);
        }
        return rounded(negative, {q1, q2}, r2 != 0, top - 1);
    }

    std::uint64_t significand_ = 0;  // top bit set when finite; a NaN's payload
    std::int32_t exponent_ = 0;      // of the significand's top bit
    Kind kind_ = Kind::zero;
    bool negative_ = false;
};

}  // namespace particulas
