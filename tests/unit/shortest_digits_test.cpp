// shortest_decimal() held to a slow search that is plainly right: of the
// digit counts n, the least for which one of the two n-digit decimals
// beside the value's exact expansion reads back as it (1-num/exact_decimal,
// exact arithmetic throughout), the nearest of them first.  The shortest
// texts were made by that search before; every digit, count and exponent
// must be the same, for doubles and for floats read back as floats.
//
// Also built for node and for arm64 (tests/portable/unit), where the
// product of the scaling is a different instruction, or none.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <type_traits>

#include "1-num/exact_decimal.h"
#include "1-num/shortest_digits.h"

namespace particulas {
namespace {

// The n-digit decimal nearest `magnitude` that reads back as it, if one
// does: of the two n-digit decimals beside the value, the nearest first.
template <typename Floating>
bool reads_back_in(const DecimalDigits& exact, int n, Floating magnitude, DecimalDigits& found) {
    DecimalDigits nearest = exact;
    round_digits(nearest, n);
    DecimalDigits toward_zero = exact;
    toward_zero.count = n < exact.count ? n : exact.count;
    round_digits(toward_zero, n);
    bool truncated = exact.more;
    for (int i = n; i < exact.count && !truncated; ++i) truncated = exact.digit[i] != 0;
    DecimalDigits away = toward_zero;
    if (truncated) add_unit(away, n);
    const bool nearest_is_toward_zero =
        std::memcmp(nearest.digit, toward_zero.digit, n) == 0 && nearest.exponent == toward_zero.exponent;
    for (const DecimalDigits* c : {&nearest, nearest_is_toward_zero ? &away : &toward_zero}) {
        std::uint64_t whole = 0;
        for (int i = 0; i < n; ++i) whole = whole * 10 + c->digit[i];
        if (reads_back_as(whole, n, c->exponent, magnitude)) {
            found = *c;
            return true;
        }
    }
    return false;
}

// If n digits read back, so do n + 1: the least n is found by halving.
template <typename Floating>
ShortDecimal searched(Floating magnitude) {
    constexpr int kEnough = std::is_same_v<Floating, float> ? 9 : 17;
    const DecimalDigits exact = exact_digits(magnitude, kEnough + 1);
    DecimalDigits found;
    int low = 1, high = kEnough;
    while (low < high) {
        const int n = (low + high) / 2;
        if (reads_back_in(exact, n, magnitude, found)) {
            high = n;
        } else {
            low = n + 1;
        }
    }
    reads_back_in(exact, low, magnitude, found);
    int n = low;
    while (n > 1 && found.digit[n - 1] == 0) --n;
    ShortDecimal d;
    for (int i = 0; i < n; ++i) d.digits = d.digits * 10 + found.digit[i];
    d.count = n;
    d.exponent = found.exponent;
    return d;
}

template <typename Floating>
::testing::AssertionResult same_as_search(Floating magnitude) {
    const ShortDecimal got = shortest_decimal(magnitude);
    const ShortDecimal want = searched(magnitude);
    if (got.digits == want.digits && got.count == want.count && got.exponent == want.exponent) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << std::hexfloat << magnitude << std::defaultfloat << ": " << got.digits
                                         << " (" << got.count << " digits) e" << got.exponent << ", the search "
                                         << want.digits << " (" << want.count << ") e" << want.exponent;
}

template <typename Floating, typename Bits>
Floating from_bits(Bits bits) {
    static_assert(sizeof(Floating) == sizeof(Bits));
    Floating f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Every binade's ends, where the interval below is half as wide as above
// (its first significand) or the scaling changes its power of ten: the
// least and largest significands of every exponent and their neighbours,
// and the subnormals' smallest.
template <typename Floating, typename Bits, int kFractionBits, int kFields>
void every_binade_edge() {
    constexpr Bits kFraction = (Bits{1} << kFractionBits) - 1;
    for (Bits field = 0; field < kFields; ++field) {
        for (const Bits fraction : {Bits{0}, Bits{1}, Bits{2}, Bits{3}, kFraction - 1, kFraction}) {
            const Floating f = from_bits<Floating>((field << kFractionBits) | fraction);
            if (f > 0) { ASSERT_TRUE(same_as_search(f)); }
        }
    }
}

TEST(ShortestDigits, EveryBinadeEdgeIsTheSearchs) {
    every_binade_edge<double, std::uint64_t, 52, 2047>();
    every_binade_edge<float, std::uint32_t, 23, 255>();
}

// Any bit pattern, so every exponent of both formats; the powers of ten
// and the doubles beside them, where a shorter decimal is just in or just
// out of the interval; whole numbers around 2^53 and 2^24, where the
// scaling takes off no digit; the short decimals the data files carry.
TEST(ShortestDigits, RandomAndEdgeValuesAreTheSearchs) {
    std::mt19937_64 random(2027);
    for (int n = 0; n < 300000; ++n) {
        const double d = std::fabs(from_bits<double>(random()));
        if (std::isfinite(d) && d > 0) { ASSERT_TRUE(same_as_search(d)); }
        const float f = std::fabs(from_bits<float>(static_cast<std::uint32_t>(random())));
        if (std::isfinite(f) && f > 0) { ASSERT_TRUE(same_as_search(f)); }
    }
    for (int e = -323; e <= 308; ++e) {
        double d = std::pow(10.0, e);
        for (int i = 0; i < 4; ++i) d = std::nextafter(d, 0.0);
        for (int i = 0; i < 9; ++i, d = std::nextafter(d, HUGE_VAL)) {
            if (d > 0 && std::isfinite(d)) { ASSERT_TRUE(same_as_search(d)); }
        }
        float f = std::pow(10.0f, static_cast<float>(e));
        for (int i = 0; i < 4; ++i) f = std::nextafter(f, 0.0f);
        for (int i = 0; i < 9; ++i, f = std::nextafter(f, HUGE_VALF)) {
            if (f > 0 && std::isfinite(f)) { ASSERT_TRUE(same_as_search(f)); }
        }
    }
    for (const double around : {0x1p53, 0x1p54, 0x1p52, 0x1p64, 1e15, 1e16, 1e17, 1e22, 1e23}) {
        double d = around;
        for (int i = 0; i < 50; ++i) d = std::nextafter(d, 0.0);
        for (int i = 0; i < 100; ++i, d = std::nextafter(d, HUGE_VAL)) ASSERT_TRUE(same_as_search(d));
    }
    for (const float around : {0x1p24f, 0x1p25f, 0x1p23f, 1e7f, 1e8f, 1e10f}) {
        float f = around;
        for (int i = 0; i < 50; ++i) f = std::nextafter(f, 0.0f);
        for (int i = 0; i < 100; ++i, f = std::nextafter(f, HUGE_VALF)) ASSERT_TRUE(same_as_search(f));
    }
    // Pressures, P.V/T, volumes and temperatures as a table has them: a few
    // thousandths apart near their own sizes, and whole numbers.
    std::uniform_real_distribution<double> near_a_thousand(900, 1100);
    std::uniform_real_distribution<float> pressure(0, 2000);
    for (int n = 0; n < 100000; ++n) {
        ASSERT_TRUE(same_as_search(near_a_thousand(random)));
        const float p = pressure(random);
        if (p > 0) { ASSERT_TRUE(same_as_search(p)); }
        if (p > 0) { ASSERT_TRUE(same_as_search(static_cast<double>(p))); }
        ASSERT_TRUE(same_as_search(static_cast<double>(1 + random() % 100000000)));
    }
    ASSERT_TRUE(same_as_search(std::numeric_limits<double>::max()));
    ASSERT_TRUE(same_as_search(std::numeric_limits<double>::denorm_min()));
    ASSERT_TRUE(same_as_search(std::numeric_limits<float>::max()));
    ASSERT_TRUE(same_as_search(std::numeric_limits<float>::denorm_min()));
}

}  // namespace
}  // namespace particulas
