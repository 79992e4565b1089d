// SoftReal held to the x87, the arithmetic it stands in for, bit for bit:
// a table of edge cases, then millions of operands per operation from
// generators aimed at the simulation's ranges and at the rounding boundaries.
// The x87 is the oracle, so these run where `long double` is the x87.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include "1-num/real.h"
#include "1-num/soft_real.h"

namespace particulas {
namespace {

using Image = SoftReal::X87Image;

// A few facts that need no oracle, checked where the compiler evaluates
// them: the roundings of 1 + 2^-64 and 1 + 3 * 2^-64 are halfway cases that
// go to the even neighbour; 1/3 rounds down at 64 bits and again at 53.
static_assert(SoftReal(1) + SoftReal(0x1p-64) == SoftReal(1));
static_assert(SoftReal(1) + SoftReal(0x3p-64) == SoftReal(1) + SoftReal(0x1p-62));
static_assert(static_cast<double>(SoftReal(1) / SoftReal(3)) == 1.0 / 3.0);
static_assert(static_cast<float>(SoftReal(16777217)) == 16777216.0f);
static_assert(static_cast<int>(SoftReal(-2.75)) == -2);
static_assert((SoftReal(0.0) / SoftReal(0.0) <=> SoftReal(0.0)) == std::partial_ordering::unordered);
static_assert(std::is_same_v<Real, long double> == (kLongDoubleIsX87 && !PARTICULAS_SOFT_REAL));

Image image_of(long double v) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &v, sizeof v);
    Image image;
    std::memcpy(&image.significand, bytes, 8);
    std::memcpy(&image.sign_exponent, bytes + 8, 2);
    return image;
}

long double native_of(Image image) {
    unsigned char bytes[sizeof(long double)] = {};
    std::memcpy(bytes, &image.significand, 8);
    std::memcpy(bytes + 8, &image.sign_exponent, 2);
    long double v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

std::string show(Image image) {
    char text[48];
    std::snprintf(text, sizeof text, "%04x:%016llx", image.sign_exponent,
                  static_cast<unsigned long long>(image.significand));
    return text;
}

template <typename T>
auto bits_of(T v) {
    std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t> b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// One operand on both sides, made the same way on each.
struct Operand {
    long double native;
    SoftReal soft;
};

Operand from_image(Image image) { return {native_of(image), SoftReal::from_x87(image)}; }
Operand from_double(double d) { return {d, d}; }
Operand from_float(float f) { return {f, f}; }

enum class Op { add, subtract, multiply, divide };
constexpr Op kOps[] = {Op::add, Op::subtract, Op::multiply, Op::divide};
const char* name_of(Op op) {
    switch (op) {
        case Op::add: return "+";
        case Op::subtract: return "-";
        case Op::multiply: return "*";
        case Op::divide: return "/";
    }
    return "?";
}

// `op` on the x87's long double or on SoftReal.  Out of line, so that the
// compiler folds nothing: the x87 itself does the work of the oracle.
template <typename Number>
[[gnu::noinline]] Number apply(Op op, Number a, Number b) {
    switch (op) {
        case Op::add: return a + b;
        case Op::subtract: return a - b;
        case Op::multiply: return a * b;
        case Op::divide: return a / b;
    }
    return 0;
}

// The result, its roundings to double and float, and the comparisons of the
// operands, all as the x87 gives them.
::testing::AssertionResult agrees(Op op, const Operand& a, const Operand& b) {
    auto failure = [&](const char* what) {
        return ::testing::AssertionFailure() << what << " of " << show(image_of(a.native)) << ' ' << name_of(op)
                                             << ' ' << show(image_of(b.native));
    };
    if (!(image_of(a.native) == a.soft.x87_image()) || !(image_of(b.native) == b.soft.x87_image())) {
        return ::testing::AssertionFailure() << "operands differ: " << show(image_of(a.native)) << " against "
                                             << show(a.soft.x87_image()) << ", " << show(image_of(b.native))
                                             << " against " << show(b.soft.x87_image());
    }
    const long double want = apply(op, a.native, b.native);
    const SoftReal got = apply(op, a.soft, b.soft);
    if (!(image_of(want) == got.x87_image())) {
        return failure("result") << ": x87 " << show(image_of(want)) << ", soft " << show(got.x87_image());
    }
    if (bits_of(static_cast<double>(want)) != bits_of(static_cast<double>(got))) return failure("double of result");
    if (bits_of(static_cast<float>(want)) != bits_of(static_cast<float>(got))) return failure("float of result");
    const bool native_order[] = {a.native < b.native, a.native <= b.native, a.native > b.native,
                                 a.native >= b.native, a.native == b.native, a.native != b.native};
    const bool soft_order[] = {a.soft < b.soft, a.soft <= b.soft, a.soft > b.soft,
                               a.soft >= b.soft, a.soft == b.soft, a.soft != b.soft};
    if (std::memcmp(native_order, soft_order, sizeof native_order) != 0) return failure("comparison");
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult agrees_everywhere(const Operand& a, const Operand& b) {
    for (Op op : kOps) {
        ::testing::AssertionResult r = agrees(op, a, b);
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

class SoftRealTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kLongDoubleIsX87) GTEST_SKIP() << "the x87 is the oracle, and this machine has none";
    }
};

// The native Real rests on the x87 rounding to 64 bits, which its precision
// control could change: 1 + 2^-63 survives only at 64 bits.
TEST_F(SoftRealTest, TheX87RoundsToSixtyFourBits) {
    volatile long double one = 1, tiny = 0x1p-63L;
    EXPECT_NE(one + tiny, one);
    EXPECT_EQ(one + tiny / 2, one);
}

Image image(std::uint16_t sign_exponent, std::uint64_t significand) { return {sign_exponent, significand}; }

constexpr std::uint64_t kTop = std::uint64_t{1} << 63;
constexpr std::uint16_t kBias = 16383;

TEST_F(SoftRealTest, EdgeCasesAgreeWithTheX87) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double dmin = std::numeric_limits<double>::denorm_min();
    const double dmax = std::numeric_limits<double>::max();
    const float fmin = std::numeric_limits<float>::denorm_min();
    struct Case {
        const char* what;
        Operand value;
    };
    const Case values[] = {
        {"+0", from_double(0.0)},
        {"-0", from_double(-0.0)},
        {"1", from_double(1)},
        {"-1", from_double(-1)},
        {"3", from_double(3)},
        {"0.01", from_double(0.01)},
        {"the piston's move", {-0.005 * static_cast<long double>(0.01), SoftReal(-0.005) * SoftReal(0.01)}},
        {"300", from_float(300.0f)},
        {"300 less a piston move", from_double(300.0 - 0.00005)},
        {"20", from_float(20.0f)},
        {"the largest draw", {32767, SoftReal(32767)}},
        {"200000", {200000, SoftReal(200000)}},
        {"a velocity", from_float(-49.99847412109375f)},
        {"the smallest velocity", from_float(0.00152590218f)},
        {"a position", from_float(300.99084f)},
        {"1 + 2^-52", from_double(1 + 0x1p-52)},
        {"2^63", {0x1p63L, SoftReal(0x1p63)}},
        {"2^64 - 1", {static_cast<long double>(~std::uint64_t{0}), SoftReal(~std::uint64_t{0})}},
        {"1 + 2^-63 (extended only)", from_image(image(kBias, kTop | 1))},
        {"2^-64, half a unit of 1", from_double(0x1p-64)},
        {"all ones", from_image(image(kBias, ~std::uint64_t{0}))},
        {"halfway between doubles", from_image(image(kBias, kTop | 0x400))},
        {"halfway between doubles, odd", from_image(image(kBias, kTop | 0xC00))},
        {"just past halfway between doubles", from_image(image(kBias, kTop | 0x401))},
        {"halfway between floats", from_image(image(kBias + 3, kTop | (std::uint64_t{1} << 39)))},
        {"halfway between floats, odd", from_image(image(kBias + 3, kTop | (std::uint64_t{3} << 39)))},
        {"largest double", from_double(dmax)},
        {"halfway past the largest double", from_image(image(kBias + 1023, ~std::uint64_t{0} << 10))},
        {"just below halfway past the largest double", from_image(image(kBias + 1023, (~std::uint64_t{0} << 10) - 1))},
        {"largest float", from_float(std::numeric_limits<float>::max())},
        {"halfway past the largest float", from_image(image(kBias + 127, ~std::uint64_t{0} << 39))},
        {"least normal double", from_double(std::numeric_limits<double>::min())},
        {"least subnormal double", from_double(dmin)},
        {"half the least subnormal double", from_image(image(kBias - 1075, kTop))},
        {"just above half the least subnormal double", from_image(image(kBias - 1075, kTop | 1))},
        {"1.5 times the least subnormal double", from_image(image(kBias - 1074, kTop | (kTop >> 1)))},
        {"halfway below the least normal double", from_image(image(kBias - 1023, ~std::uint64_t{0} << 11))},
        {"a subnormal double", from_double(0x1.23456789abcdp-1060)},
        {"least subnormal float", from_float(fmin)},
        {"half the least subnormal float", from_image(image(kBias - 150, kTop))},
        {"least normal float", from_float(std::numeric_limits<float>::min())},
        {"halfway below the least normal float", from_image(image(kBias - 127, ~std::uint64_t{0} << 40))},
        {"largest extended", from_image(image(0x7FFE, ~std::uint64_t{0}))},
        {"least normal extended", from_image(image(1, kTop))},
        {"a denormal extended", from_image(image(0, 0x0000123456789ABCull))},
        {"least denormal extended", from_image(image(0x8000, 1))},
        {"+inf", from_double(inf)},
        {"-inf", from_double(-inf)},
        {"NaN", from_double(nan)},
        {"-NaN", from_double(-nan)},
        {"NaN with a payload", from_image(image(0x7FFF, 0xC000000000001234ull))},
        {"-NaN with the same payload", from_image(image(0xFFFF, 0xC000000000001234ull))},
        {"the default NaN", from_image(image(0xFFFF, 0xC000000000000000ull))},
        {"a signalling NaN double", from_double(bit_cast<double>(std::uint64_t{0x7FF0000000000001}))},
    };
    for (const Case& a : values) {
        for (const Case& b : values) {
            ASSERT_TRUE(agrees_everywhere(a.value, b.value)) << a.what << " with " << b.what;
            ASSERT_TRUE(agrees_everywhere(a.value, from_image(image_of(-b.value.native))))
                << a.what << " with minus " << b.what;
        }
        // Negation is exact and flips the sign of everything, NaNs included.
        ASSERT_EQ(image_of(-a.value.native), (-a.value.soft).x87_image()) << a.what;
    }
}

// Truncation toward zero, as screen positions are made; beyond the range
// the x87's integer indefinite.
TEST_F(SoftRealTest, TruncatesTowardZero) {
    const double cases[] = {0.0, -0.0, 0.5, -0.5, 0.99999999999999989, 1, -1, 12.9, -12.9, 2147483647.0,
                            2147483647.75, -2147483648.0, -2147483648.75};
    for (double d : cases) EXPECT_EQ(static_cast<int>(SoftReal(d)), static_cast<int>(static_cast<long double>(d))) << d;
    const int least = std::numeric_limits<int>::min();
    for (double d : {2147483648.0, -2147483649.0, 1e300, std::numeric_limits<double>::infinity(),
                     std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_EQ(static_cast<int>(SoftReal(d)), least) << d;
    }
    EXPECT_EQ(static_cast<std::int16_t>(SoftReal(-32768.5)), -32768);
    EXPECT_EQ(static_cast<std::int16_t>(SoftReal(32768.0)), -32768);
    EXPECT_EQ(static_cast<std::int64_t>(SoftReal(-0x1p62) * SoftReal(2)), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(static_cast<std::int64_t>(SoftReal(0x1.fffffffffffffp62)), 0x7ffffffffffffc00);
}

// Integers of any width enter exactly, as they do on the x87.
TEST_F(SoftRealTest, IntegersEnterExactly) {
    std::mt19937_64 random(11);
    for (int n = 0; n < 1 << 16; ++n) {
        const std::uint64_t u = random() >> (random() % 64);
        const auto s = static_cast<std::int64_t>(random());
        ASSERT_EQ(image_of(static_cast<long double>(u)), SoftReal(u).x87_image()) << u;
        ASSERT_EQ(image_of(static_cast<long double>(s)), SoftReal(s).x87_image()) << s;
        const auto i = static_cast<std::int32_t>(s);
        ASSERT_EQ(image_of(static_cast<long double>(i)), SoftReal(i).x87_image()) << i;
    }
    EXPECT_EQ(image_of(static_cast<long double>(std::numeric_limits<std::int64_t>::min())),
              SoftReal(std::numeric_limits<std::int64_t>::min()).x87_image());
}

// ---------------------------------------------------------------------------
// Generators.  Each draws one operand pair; together they reach the
// simulation's own values, every class and binade of double and float, and
// extended operands whose exact results fall on or next to a halfway point.

using Random = std::mt19937_64;

constexpr int kSamples = 1 << 21;  // per generator and operation

std::uint64_t uniform(Random& r, std::uint64_t below) { return r() % below; }

// Significands that hit ties and carries: a few leading bits then zeros,
// runs of ones and zeros, or all random.
std::uint64_t patterned_significand(Random& r) {
    switch (uniform(r, 4)) {
        case 0: {  // k significant bits
            const int k = 1 + static_cast<int>(uniform(r, 64));
            return kTop | (k == 64 ? r() : (r() << (64 - k)));
        }
        case 1: {  // runs
            std::uint64_t s = 0;
            int at = 64;
            bool one = true;
            while (at > 0) {
                const int run = 1 + static_cast<int>(uniform(r, 20));
                for (int i = 0; i < run && at > 0; ++i) s |= std::uint64_t{one} << --at;
                one = !one;
            }
            return s | kTop;
        }
        case 2:  // ones or zeros at the end, from one place on
            return (uniform(r, 2) ? r() | ((std::uint64_t{1} << uniform(r, 64)) - 1)
                                  : r() & ~((std::uint64_t{1} << uniform(r, 64)) - 1)) |
                   kTop;
        default: return r() | kTop;
    }
}

std::uint16_t sign(Random& r) { return uniform(r, 2) ? 0x8000 : 0; }

// Extended operands a few binades around `centre`, so that the alignment
// of two of them ranges over every shift from 0 to past 128.
Operand extended_near(Random& r, int centre) {
    int field = centre + static_cast<int>(uniform(r, 161)) - 80;
    std::uint64_t significand = patterned_significand(r);
    if (field > 0x7FFE) field = 0x7FFE;
    if (field < 1) {  // a denormal, as the x87 encodes it
        significand = 1 - field < 64 ? significand >> (1 - field) : 0;
        field = 0;
    }
    return from_image(image(static_cast<std::uint16_t>(sign(r) | field), significand));
}

float model_float(Random& r) {
    std::uniform_real_distribution<float> position(0, 301), velocity(-50, 50), sum(-2e6f, 2e6f);
    switch (uniform(r, 5)) {
        case 0: return position(r);
        case 1: return velocity(r);
        case 2: return sum(r);
        case 3: return velocity(r) * 1e-3f;
        default: return static_cast<float>(uniform(r, 32768));
    }
}

// What the simulation computes with: positions, velocities, momentum sums,
// pressures, the piston, the time step and the constants, and the extended
// products and sums that the steps form from them.
Operand model_operand(Random& r) {
    std::uniform_real_distribution<double> piston(19.99, 300.01), pressure(0, 2000), speed2(0, 7500);
    switch (uniform(r, 8)) {
        case 0: return from_float(model_float(r));
        case 1: return from_double(piston(r));
        case 2: return from_double(uniform(r, 2) ? pressure(r) : speed2(r));
        case 3: {
            const float c[] = {20, 2, 300, 32767, 100, 50, 10000, 90000, 200000, 1000, 3, 103, 107};
            return from_float(c[uniform(r, std::size(c))]);
        }
        case 4: return from_double(uniform(r, 2) ? 0.01 : (uniform(r, 2) ? -0.005 : 0.005));
        case 5: {  // vel * 0.01, unrounded
            const float v = model_float(r);
            return {v * static_cast<long double>(0.01), SoftReal(v) * SoftReal(0.01)};
        }
        case 6: {  // pos + vel * 0.01, unrounded
            const float p = model_float(r), v = model_float(r);
            return {p + v * static_cast<long double>(0.01), SoftReal(p) + SoftReal(v) * SoftReal(0.01)};
        }
        default: {  // a squared speed
            const float v = model_float(r);
            return {static_cast<long double>(v) * v, SoftReal(v) * SoftReal(v)};
        }
    }
}

// Any double or float at all: every exponent, subnormals, zeros,
// infinities and NaNs.
Operand any_binary(Random& r) {
    if (uniform(r, 2)) return from_double(bit_cast<double>(r()));
    return from_float(bit_cast<float>(static_cast<std::uint32_t>(r())));
}

struct Pair {
    Operand a, b;
};

Pair model_pair(Random& r) { return {model_operand(r), model_operand(r)}; }
Pair binary_pair(Random& r) { return {any_binary(r), any_binary(r)}; }
Pair extended_pair(Random& r) { return {extended_near(r, kBias), extended_near(r, kBias)}; }
// Near overflow and through the denormals of the extended format.
Pair extreme_pair(Random& r) {
    const int centre = uniform(r, 2) ? 0x7FFE - 40 : 40;
    Pair p{extended_near(r, centre), extended_near(r, uniform(r, 2) ? kBias : centre)};
    if (uniform(r, 2)) std::swap(p.a, p.b);
    return p;
}

// a + b and a - b whose exact result ends, `d` bits below a's last bit, in
// a halfway pattern 100...0, or one unit beside it.
Pair addition_tie(Random& r) {
    const int d = 1 + static_cast<int>(uniform(r, 70));
    const std::uint64_t a = patterned_significand(r);
    std::uint64_t b = (r() | kTop);
    if (d < 64) b = ((b >> d) << d) | (std::uint64_t{1} << (d - 1));
    b += uniform(r, 3) - 1;
    b |= kTop;
    const int field = kBias + static_cast<int>(uniform(r, 4));
    return {from_image(image(static_cast<std::uint16_t>(sign(r) | field), a)),
            from_image(image(static_cast<std::uint16_t>(sign(r) | (field - d)), b))};
}

// a * b whose 128-bit product has, below its 64 kept bits, a halfway
// pattern or a few units beside it: b = (2^63 + e) / a modulo 2^64.
Pair multiplication_tie(Random& r) {
    for (;;) {
        const std::uint64_t a = r() | kTop | 1;
        std::uint64_t inverse = a;  // Newton: a * inverse = 1 modulo 2^64
        for (int i = 0; i < 6; ++i) inverse *= 2 - a * inverse;
        const auto e = static_cast<std::uint64_t>(static_cast<std::int64_t>(uniform(r, 9)) - 4);
        // A product with its top bit at 127 keeps bits 127..64, one at 126
        // keeps 126..63: try the halfway pattern for both.
        const std::uint64_t half = uniform(r, 2) ? kTop : kTop >> 1;
        const std::uint64_t b = (half + e) * inverse;
        if ((b >> 63) == 0) continue;
        return {from_image(image(static_cast<std::uint16_t>(sign(r) | kBias), a)),
                from_image(image(static_cast<std::uint16_t>(sign(r) | (kBias + uniform(r, 3))), b))};
    }
}

// a / b within a few units of 2^-128 of a halfway point or of a
// representable quotient: a * 2^65 = b * j + e for a small e, so
// a / b = (j + e / b) / 2^65; j odd is a halfway point of the 64-bit grid
// of [1/2, 1), j even a point of it.
Pair division_tie(Random& r) {
    using U = unsigned __int128;
    for (;;) {
        const std::uint64_t b = r() | kTop | 1;
        const auto mulmod = [b](std::uint64_t x, std::uint64_t y) {
            return static_cast<std::uint64_t>(static_cast<U>(x) * y % b);
        };
        // (2^65)^-1 modulo b, from 2^-1 = (b + 1) / 2.
        std::uint64_t inverse = 1, power = b / 2 + 1;
        for (int n = 65; n > 0; n >>= 1, power = mulmod(power, power)) {
            if (n & 1) inverse = mulmod(inverse, power);
        }
        const std::int64_t e = static_cast<std::int64_t>(uniform(r, 9)) - 4;
        const std::uint64_t residue = e >= 0 ? static_cast<std::uint64_t>(e) : b - static_cast<std::uint64_t>(-e);
        const std::uint64_t a = mulmod(residue, inverse);
        if ((a >> 63) == 0) continue;
        const std::uint16_t field = static_cast<std::uint16_t>(kBias + uniform(r, 5));
        return {from_image(image(static_cast<std::uint16_t>(sign(r) | field), a)),
                from_image(image(static_cast<std::uint16_t>(sign(r) | kBias), b))};
    }
}

struct Generator {
    const char* name;
    Pair (*draw)(Random&);
};

const Generator kGenerators[] = {
    {"model", model_pair},         {"binary", binary_pair},          {"extended", extended_pair},
    {"extreme", extreme_pair},     {"addition_tie", addition_tie},   {"multiplication_tie", multiplication_tie},
    {"division_tie", division_tie},
};

struct RandomCase {
    Op op;
    Generator generator;
    friend void PrintTo(const RandomCase& c, std::ostream* os) { *os << name_of(c.op) << ' ' << c.generator.name; }
};

class SoftRealRandom : public ::testing::TestWithParam<RandomCase> {
protected:
    void SetUp() override {
        if (!kLongDoubleIsX87) GTEST_SKIP() << "the x87 is the oracle, and this machine has none";
    }
};

TEST_P(SoftRealRandom, AgreesWithTheX87) {
    const RandomCase& c = GetParam();
    Random random(std::hash<std::string>{}(c.generator.name) + static_cast<int>(c.op));
    for (int n = 0; n < kSamples; ++n) {
        const Pair p = c.generator.draw(random);
        ASSERT_TRUE(agrees(c.op, p.a, p.b)) << c.generator.name << " sample " << n;
    }
}

std::vector<RandomCase> random_cases() {
    std::vector<RandomCase> cases;
    for (Op op : kOps) {
        for (const Generator& g : kGenerators) cases.push_back({op, g});
    }
    return cases;
}

std::string random_case_name(const ::testing::TestParamInfo<RandomCase>& info) {
    const char* const op[] = {"Add", "Subtract", "Multiply", "Divide"};
    return std::string(op[static_cast<int>(info.param.op)]) + "_" + info.param.generator.name;
}

INSTANTIATE_TEST_SUITE_P(All, SoftRealRandom, ::testing::ValuesIn(random_cases()), random_case_name);

// Extended values rounded to double and float where it is hardest: the
// bits below the destination's last one set to a halfway pattern, one unit
// beside it, all zeros or all ones, at every exponent from past overflow
// down through the subnormals to below half the least of them.
TEST_F(SoftRealTest, RoundsToDoubleAndFloatAsTheX87) {
    Random random(53);
    struct Destination {
        int precision, min_exponent, max_exponent;
    };
    for (const Destination d : {Destination{53, -1022, 1023}, Destination{24, -126, 127}}) {
        for (int top = d.max_exponent + 2; top >= d.min_exponent - d.precision - 3; --top) {
            const int keep = top >= d.min_exponent ? d.precision : d.precision - (d.min_exponent - top);
            const int below = 64 - std::max(keep, 0);  // bits under the rounding point
            for (int n = 0; n < 2000; ++n) {
                std::uint64_t s = random() | kTop;
                if (below > 0 && below < 64) {
                    const std::uint64_t low = std::uint64_t{1} << (below - 1);
                    const std::uint64_t patterns[] = {low, low - 1, low + 1, 0, (low << 1) - 1, random() & ((low << 1) - 1)};
                    s = ((s >> below) << below) | patterns[n % std::size(patterns)];
                    s |= kTop;
                }
                const Operand v = from_image(image(static_cast<std::uint16_t>(sign(random) | (kBias + top)), s));
                ASSERT_EQ(bits_of(static_cast<double>(v.native)), bits_of(static_cast<double>(v.soft)))
                    << show(image_of(v.native));
                ASSERT_EQ(bits_of(static_cast<float>(v.native)), bits_of(static_cast<float>(v.soft)))
                    << show(image_of(v.native));
            }
        }
    }
}

}  // namespace
}  // namespace particulas
