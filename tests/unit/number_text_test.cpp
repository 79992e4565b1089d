#include <gtest/gtest.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "1-num/number_text.h"

namespace particulas {
namespace {

std::string text(double value, int digits) {
    char buffer[64];
    std::memset(buffer, 'X', sizeof buffer);
    return gcvt(value, digits, buffer);
}

struct Case {
    double value;
    int digits;
    const char* expected;
};

// The forms the data files carry: plain and exponent form, halfway cases to
// even, trailing zeros dropped, the choice of form made after rounding.
TEST(NumberText, FormsOfTheDataFiles) {
    const Case cases[] = {
        {0, 3, "0"},
        {0, 6, "0"},
        {-0.0, 6, "-0"},
        {1, 3, "1"},
        {42, 3, "42"},
        {-100, 3, "-100"},
        {-100, 6, "-100"},
        {999, 3, "999"},
        {1000, 3, "1e+03"},
        {1005, 3, "1e+03"},
        {1006, 3, "1.01e+03"},
        {1015, 3, "1.02e+03"},
        {1025, 3, "1.02e+03"},
        {1234, 3, "1.23e+03"},
        {1000, 6, "1000"},
        {12.5, 6, "12.5"},
        {0.5, 6, "0.5"},
        {-0.5, 6, "-0.5"},
        {0.0001, 6, "0.0001"},
        {0.000123456, 6, "0.000123456"},
        {0.00001, 6, "1e-05"},
        {0.00009999997, 6, "0.0001"},
        {0.0305432, 6, "0.0305432"},
        {12345.678, 6, "12345.7"},
        {100000, 6, "100000"},
        {123456.5, 6, "123456"},
        {999999.5, 6, "1e+06"},
        {1000000, 6, "1e+06"},
        {1234567, 6, "1.23457e+06"},
        {1e100, 6, "1e+100"},
        {-1.5e-10, 6, "-1.5e-10"},
        {3.14159265, 8, "3.1415927"},
        {440.12345678, 8, "440.12346"},
        {2.0 / 3.0, 8, "0.66666667"},
        {123456789, 8, "1.2345679e+08"},
        // Exact rounding of the binary value: this double lies just above
        // the halfway point 96.1798845.
        {96.1798845, 8, "96.179885"},
        // Every 32-bit measurement number reads as its whole number at 10.
        {2147483647, 10, "2147483647"},
        {-2147483648.0, 10, "-2147483648"},
        {1000, 10, "1000"},
        // A count of 0 is taken as 1.
        {25, 0, "2e+01"},
        {7, 0, "7"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.value, c.digits), c.expected) << c.value << " at " << c.digits << " digits";
    }
}

TEST(NumberText, InfinitiesAndNotANumbersHaveFixedTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int digits : {0, 3, 6, 8, 40}) {
        EXPECT_EQ(text(inf, digits), "+INF");
        EXPECT_EQ(text(-inf, digits), "-INF");
        EXPECT_EQ(text(nan, digits), "+NAN");
        EXPECT_EQ(text(std::copysign(nan, -1.0), digits), "-NAN");
    }
}

TEST(NumberText, WholeNumbersOfTheHistogramAreTheirDigits) {
    for (int n = -32768; n <= 32767; n += 7) {
        EXPECT_EQ(text(n, 6), std::to_string(n));
    }
}

// Over arbitrary doubles: the C library's %.*g (round to nearest, ties to
// even, in the C locale), never longer than P + 7, never past its buffer.
TEST(NumberText, AgreesWithPrintfAndKeepsToItsLength) {
    std::mt19937_64 bits(2026);
    for (int n = 0; n < 200000; ++n) {
        double value;
        const std::uint64_t word = bits();
        std::memcpy(&value, &word, sizeof value);
        if (!std::isfinite(value)) continue;
        const int digits = 1 + static_cast<int>(bits() % 17);
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        gcvt(value, digits, buffer);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", digits, value);
        ASSERT_STREQ(buffer, expected) << "digits " << digits;
        ASSERT_LE(std::strlen(buffer), static_cast<std::size_t>(digits + 7));
        ASSERT_EQ(buffer[text_capacity(digits)], '#') << "wrote past its capacity";
    }
}

// ---------------------------------------------------------------------------
// Held to the C++ library, where it has the floating-point to_chars: the
// general form at P digits, printf's %.*g beside it, and the shortest
// round-trip form, over millions of values from generators that reach every
// binade, the simulation's own values, exact decimal halfway cases and the
// neighbours of powers of ten and of two.

using Random = std::mt19937_64;

std::string library_general(double value, int digits) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits);
    return std::string(buffer, result.ptr);
}

std::string library_shortest(double value) {
    char buffer[128];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string our_shortest(double value) {
    char buffer[64];
    std::memset(buffer, '#', sizeof buffer);
    shortest(value, buffer);
    EXPECT_EQ(buffer[kShortestCapacity], '#') << "wrote past its capacity";
    return buffer;
}

double any_finite(Random& r) {
    for (;;) {
        double d;
        const std::uint64_t word = r();
        std::memcpy(&d, &word, sizeof d);
        if (std::isfinite(d)) return d;
    }
}

// Measurement numbers, pressures, P.V/T and histogram counts as the data
// files carry them: floats widened, whole numbers, values near 1000.
double model_value(Random& r) {
    std::uniform_real_distribution<float> pressure(0, 2000);
    std::uniform_real_distribution<double> pvt(900, 1100);
    switch (r() % 4) {
        case 0: return pressure(r);
        case 1: return pvt(r);
        case 2: return static_cast<double>(static_cast<std::int32_t>(r()));
        default: return static_cast<double>(static_cast<float>(pressure(r) * 1e-3f));
    }
}

// Values whose exact decimal expansion is short: a few digits, a 5 at the
// end (a halfway case at some count), or a dyadic fraction, scaled by a
// power of ten that keeps them exact.
double short_decimal(Random& r) {
    switch (r() % 3) {
        case 0: {  // k digits ending in 5, a whole number
            const int k = 1 + static_cast<int>(r() % 16);
            std::uint64_t n = 1 + r() % 9;
            for (int i = 1; i < k; ++i) n = n * 10 + r() % 10;
            return static_cast<double>(n * 10 + 5);
        }
        case 1: {  // m / 2^j, exact, with up to j decimal places
            const int j = 1 + static_cast<int>(r() % 30);
            return std::ldexp(static_cast<double>(r() % (std::uint64_t{1} << 22)), -j);
        }
        default: {  // a short decimal read as the double nearest it
            char text[40];
            std::snprintf(text, sizeof text, "%llue%d", static_cast<unsigned long long>(r() % 100000),
                          static_cast<int>(r() % 80) - 40);
            return std::strtod(text, nullptr);
        }
    }
}

// Powers of ten and of two, and the doubles beside them; the ends of the
// double range and the subnormals.
double boundary(Random& r) {
    double d;
    switch (r() % 4) {
        case 0: d = std::pow(10.0, static_cast<int>(r() % 617) - 308); break;
        case 1: d = std::ldexp(1.0, static_cast<int>(r() % 2098) - 1074); break;
        case 2: d = std::ldexp(static_cast<double>(r() % (std::uint64_t{1} << 52)), -1074); break;
        default: d = (r() % 2 ? 999999.5 : 0.00009999995) * std::pow(10.0, static_cast<int>(r() % 20) - 10); break;
    }
    const int steps = static_cast<int>(r() % 5) - 2;
    for (int i = 0; i < steps; ++i) d = std::nextafter(d, HUGE_VAL);
    for (int i = 0; i > steps; --i) d = std::nextafter(d, 0.0);
    return r() % 2 ? -d : d;
}

struct Source {
    const char* name;
    double (*draw)(Random&);
};

void PrintTo(const Source& s, std::ostream* os) { *os << s.name; }

const Source kSources[] = {
    {"any", any_finite}, {"model", model_value}, {"short_decimal", short_decimal}, {"boundary", boundary}};

class AgainstTheLibrary : public ::testing::TestWithParam<Source> {};

INSTANTIATE_TEST_SUITE_P(Values, AgainstTheLibrary, ::testing::ValuesIn(kSources),
                         [](const auto& info) { return std::string(info.param.name); });

// Every count the system could be given, up to the 40 it allows.
TEST_P(AgainstTheLibrary, GcvtIsToCharsAndPrintfAtEveryCount) {
    Random random(std::hash<std::string>{}(GetParam().name));
    for (int n = 0; n < 1000000; ++n) {
        const double value = GetParam().draw(random);
        const int digits = 1 + n % 40;
        char buffer[64];
        gcvt(value, digits, buffer);
        char printed[64];
        std::snprintf(printed, sizeof printed, "%.*g", digits, value);
        ASSERT_EQ(buffer, library_general(value, digits)) << std::hexfloat << value << " at " << digits;
        ASSERT_STREQ(buffer, printed) << std::hexfloat << value << " at " << digits;
    }
}

TEST_P(AgainstTheLibrary, ShortestIsToCharsShortest) {
    Random random(std::hash<std::string>{}(GetParam().name) + 1);
    for (int n = 0; n < 500000; ++n) {
        const double value = GetParam().draw(random);
        const std::string text = our_shortest(value);
        ASSERT_EQ(text, library_shortest(value)) << std::hexfloat << value;
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
    }
}

// Floats, widened as the pressures are, through every exponent.
TEST(Shortest, EveryFloatBinade) {
    Random random(32);
    for (int n = 0; n < 1000000; ++n) {
        float f;
        const auto word = static_cast<std::uint32_t>(random());
        std::memcpy(&f, &word, sizeof f);
        if (!std::isfinite(f)) continue;
        ASSERT_EQ(our_shortest(f), library_shortest(f)) << std::hexfloat << f;
    }
}

// Floats read back as floats: a table's pressures keep their own digits.
TEST(Shortest, EveryFloatAsAFloat) {
    Random random(33);
    auto library = [](float f) {
        char buffer[64];
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, f).ptr);
    };
    auto ours = [](float f) {
        char buffer[64];
        std::memset(buffer, '#', sizeof buffer);
        shortest(f, buffer);
        EXPECT_EQ(buffer[kShortestCapacity], '#') << "wrote past its capacity";
        return std::string(buffer);
    };
    for (int n = 0; n < 1000000; ++n) {
        float f;
        const auto word = static_cast<std::uint32_t>(random());
        std::memcpy(&f, &word, sizeof f);
        if (!std::isfinite(f)) continue;
        // Every fourth a power of two or beside one, where the interval
        // that reads back is narrower below than above.
        if (n % 4 == 0) f = std::nextafter(std::ldexp(1.0f, static_cast<int>(random() % 277) - 149), 0.0f);
        if (n % 4 == 1) f = std::ldexp(1.0f, static_cast<int>(random() % 277) - 149);
        ASSERT_EQ(ours(f), library(f)) << std::hexfloat << f;
    }
    EXPECT_EQ(ours(0.0352305f), "0.0352305");
    EXPECT_EQ(ours(std::numeric_limits<float>::denorm_min()), "1e-45");
    EXPECT_EQ(ours(std::numeric_limits<float>::max()), "3.4028235e+38");
    EXPECT_EQ(ours(16777216.0f), "16777216");
    EXPECT_EQ(ours(-0.0f), "-0");
}

TEST(Shortest, FormsAndSpecialValues) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {0.1, "0.1"},
        {0.001, "0.001"},         // plain and exponent forms are as long: plain
        {0.0001, "1e-04"},
        {100, "100"},
        {100000, "1e+05"},
        {123456, "123456"},
        {4.35, "4.35"},
        {1e22, "1e+22"},
        {1e23, "1e+23"},          // the double nearest, 99999999999999991611392
        {1152921504606846976.0, "1152921504606846976"},  // 2^60: all its digits are shorter
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {std::numeric_limits<double>::min(), "2.2250738585072014e-308"},
        {inf, "inf"},
        {-inf, "-inf"},
        {nan, "nan"},
        {-nan, "-nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(our_shortest(c.value), c.expected);
}

}  // namespace
}  // namespace particulas
