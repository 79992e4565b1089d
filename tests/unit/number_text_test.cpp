#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "measure/number_text.h"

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

}  // namespace
}  // namespace particulas
