#include "1-num/shortest_digits.h"

#include "1-num/bit_cast.h"

namespace particulas {

namespace {

// ---------------------------------------------------------------------------
// 128-bit words, and the one product the method needs.

struct Word128 {
    std::uint64_t high = 0, low = 0;
};

// In four 32-bit products where the compiler has no 128-bit integer
// (PARTICULAS_NO_INT128 asks for them, for the test of that path).
Word128 multiply_64(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__) && !defined(PARTICULAS_NO_INT128)
    __extension__ using Unsigned128 = unsigned __int128;
    const Unsigned128 product = static_cast<Unsigned128>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    const std::uint64_t a0 = a & 0xFFFFFFFF, a1 = a >> 32, b0 = b & 0xFFFFFFFF, b1 = b >> 32;
    const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const std::uint64_t middle = (p00 >> 32) + (p01 & 0xFFFFFFFF) + (p10 & 0xFFFFFFFF);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (middle >> 32), (middle << 32) | (p00 & 0xFFFFFFFF)};
#endif
}

// floor(m x factor / 2^shift), exactly, for m below 2^58 and a shift of 64
// to 127 that leaves a result of 64 bits.
std::uint64_t multiply_shift(std::uint64_t m, const Word128& factor, int shift) {
    const Word128 low = multiply_64(m, factor.low);
    const Word128 high = multiply_64(m, factor.high);
    const std::uint64_t sum_low = high.low + low.high;
    const std::uint64_t sum_high = high.high + (sum_low < high.low ? 1 : 0);
    const int s = shift - 64;
    return s == 0 ? sum_low : (sum_high << (64 - s)) | (sum_low >> s);
}

// ---------------------------------------------------------------------------
// The powers of five, to 125 bits, made by the compiler.  power[i] is 5^i
// with its leading bit at bit 124 (its top 125 bits, rounded down);
// inverse[q] is floor(2^(bits(5^q) - 1 + 125) / 5^q) + 1, just above
// 2^(bits - 1 + 125) / 5^q.  Enough of each for every double and every
// float.

constexpr int kFactorBits = 125;
constexpr int kPowers = 326;    // 5^0 .. 5^325: values below 1
constexpr int kInverses = 342;  // 5^-0 .. 5^-341: values from 1 on

// ceil(log2(5^e)), and 1 for e = 0, for e from 0 to 3528.
constexpr int pow5_bits(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 1217359) >> 19) + 1; }
// floor(log10(2^e)) for e from 0 to 1650, and floor(log10(5^e)) to 2620.
constexpr int log10_pow2(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 78913) >> 18); }
constexpr int log10_pow5(int e) { return static_cast<int>((static_cast<std::uint32_t>(e) * 732923) >> 20); }

struct Factors {
    Word128 power[kPowers];
    Word128 inverse[kInverses];
};

// A whole number of 960 bits, only as the factors are made from it.
struct Wide {
    static constexpr int kLimbs = 30;
    std::uint32_t limb[kLimbs] = {};  // least significant first

    constexpr void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& l : limb) {
            const std::uint64_t product = std::uint64_t{l} * factor + carry;
            l = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
    }
    // Divides by `divisor`, rounding down.
    constexpr void divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = kLimbs - 1; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | limb[i];
            limb[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
    }
    constexpr std::uint32_t limb_or_zero(int i) const { return i >= 0 && i < kLimbs ? limb[i] : 0; }
    // Bits `from` to `from` + 31 (below bit 0 all zero), and the same for 64.
    constexpr std::uint32_t bits32(int from) const {
        const int l = from >= 0 ? from / 32 : -((31 - from) / 32);  // from / 32, rounded down
        const std::uint64_t two = (std::uint64_t{limb_or_zero(l + 1)} << 32) | limb_or_zero(l);
        return static_cast<std::uint32_t>(two >> (from - 32 * l));
    }
    constexpr std::uint64_t bits64(int from) const {
        return (std::uint64_t{bits32(from + 32)} << 32) | bits32(from);
    }
    // floor(this / 2^from), to 128 bits.
    constexpr Word128 from_bit(int from) const { return {bits64(from + 64), bits64(from)}; }
};

constexpr Factors make_factors() {
    Factors f{};
    Wide five;  // 5^i
    five.limb[0] = 1;
    for (int i = 0; i < kPowers; ++i, five.multiply(5)) f.power[i] = five.from_bit(pow5_bits(i) - kFactorBits);
    // floor(2^top / 5^q), one division by 5 at a time (a floor of a floor
    // is the floor of the whole), then taken down to 2^(bits - 1 + 125).
    constexpr int top = 32 * Wide::kLimbs - 1;
    static_assert(top >= pow5_bits(kInverses - 1) - 1 + kFactorBits);
    Wide quotient;
    quotient.limb[Wide::kLimbs - 1] = std::uint32_t{1} << 31;
    for (int q = 0; q < kInverses; ++q, quotient.divide(5)) {
        Word128 v = quotient.from_bit(top - (pow5_bits(q) - 1 + kFactorBits));
        if (++v.low == 0) ++v.high;
        f.inverse[q] = v;
    }
    return f;
}

constexpr Factors kFactors = make_factors();

// 5^1 and 2^127 / 5: the ends of the tables are as they should be.
static_assert(kFactors.power[1].high == std::uint64_t{5} << 58 && kFactors.power[1].low == 0);
static_assert(kFactors.inverse[1].high == 0x1999999999999999 && kFactors.inverse[1].low == 0x999999999999999A);

// ---------------------------------------------------------------------------

bool multiple_of_power_of_5(std::uint64_t value, int q) {
    for (; q > 0; --q, value /= 5) {
        if (value % 5 != 0) return false;
    }
    return true;
}

bool multiple_of_power_of_2(std::uint64_t value, int q) {
    return q < 64 && (value & ((std::uint64_t{1} << q) - 1)) == 0;
}

int decimal_length(std::uint64_t v) {
    int length = 1;
    for (; v >= 10; v /= 10) ++length;
    return length;
}

// The value and the ends of its interval, whole numbers times 2^e2,
// scaled by 10^-e10 and rounded down.  e10 is one less than the least that
// would leave the interval under 10 wide, so that at least one digit is
// taken off below and the first of them decides the rounding.  Each
// `exact` says the scaling dropped nothing.
struct Scaled {
    std::uint64_t vr, vp, vm;
    int e10;
    bool vr_exact, vp_exact, vm_exact;
};

Scaled scaled(std::uint64_t mv, std::uint64_t mp, std::uint64_t mm, int e2) {
    Scaled s{};
    int q, shift;
    const Word128* factor;
    bool by_five;  // x 2^e2 / 10^q with e2 >= q: exact when 5^q divides; else x 5^i / 2^q: when 2^q does
    if (e2 >= 0) {
        q = log10_pow2(e2) - (e2 > 3 ? 1 : 0);
        s.e10 = q;
        shift = -e2 + q + kFactorBits + pow5_bits(q) - 1;
        factor = &kFactors.inverse[q];
        by_five = true;
    } else {
        q = log10_pow5(-e2) - (-e2 > 1 ? 1 : 0);
        s.e10 = q + e2;
        const int i = -e2 - q;
        shift = q - (pow5_bits(i) - kFactorBits);
        factor = &kFactors.power[i];
        by_five = false;
    }
    auto scale = [&](std::uint64_t m, bool& exact) {
        exact = by_five ? multiple_of_power_of_5(m, q) : multiple_of_power_of_2(m, q);
        return multiply_shift(m, *factor, shift);
    };
    s.vr = scale(mv, s.vr_exact);
    s.vp = scale(mp, s.vp_exact);
    s.vm = scale(mm, s.vm_exact);
    return s;
}

// value = m2 x 2^e2; the interval that reads back as it runs from halfway
// to the number below to halfway to the one above, the one below nearer
// when m2 is the least significand of a binade (`lower_gap_is_half`).
ShortDecimal shortest_of(std::uint64_t m2, int e2, bool lower_gap_is_half) {
    // Four times the value, and the ends of its interval, as whole numbers
    // times 2^(e2 - 2): mm < mv < mp.
    const std::uint64_t mv = 4 * m2, mp = mv + 2, mm = mv - (lower_gap_is_half ? 1 : 2);
    const bool ends_included = (m2 & 1) == 0;  // a tie reads back as the even significand
    const Scaled s = scaled(mv, mp, mm, e2 - 2);
    std::uint64_t vr = s.vr, vp = s.vp, vm = s.vm;
    // An upper end that does not read back is left out; a lower end that
    // does counts as long as the digits taken off it are all zero.
    if (s.vp_exact && !ends_included) --vp;
    bool vm_zeros = s.vm_exact && ends_included;
    bool vr_zeros = s.vr_exact;  // every digit below the last taken off is 0

    // Digits off while a shorter number still lies in the interval.
    int removed = 0;
    int last_removed = 0;
    while (vp / 10 > vm / 10) {
        vm_zeros = vm_zeros && vm % 10 == 0;
        vr_zeros = vr_zeros && last_removed == 0;
        last_removed = static_cast<int>(vr % 10);
        vr /= 10, vp /= 10, vm /= 10;
        ++removed;
    }
    // The lower end itself, when it reads back and ends in zeros.
    if (vm_zeros) {
        while (vm % 10 == 0) {
            vr_zeros = vr_zeros && last_removed == 0;
            last_removed = static_cast<int>(vr % 10);
            vr /= 10, vp /= 10, vm /= 10;
            ++removed;
        }
    }
    // Exactly halfway between two: the even one.
    if (vr_zeros && last_removed == 5 && vr % 2 == 0) last_removed = 4;
    // Up when nearer the one above, or when vr is the lower end and that
    // does not read back.
    std::uint64_t output = vr;
    if ((vr == vm && !vm_zeros) || last_removed >= 5) ++output;

    ShortDecimal d;
    int count = decimal_length(output);
    d.exponent = s.e10 + removed + count - 1;
    while (output % 10 == 0 && count > 1) output /= 10, --count;  // "1e+22", not "10e+21"
    d.digits = output;
    d.count = count;
    return d;
}

}  // namespace

ShortDecimal shortest_decimal(double magnitude) {
    const auto bits = bit_cast<std::uint64_t>(magnitude);
    const int field = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (field == 0) return shortest_of(fraction, -1074, false);
    return shortest_of(fraction | (std::uint64_t{1} << 52), field - 1075, fraction == 0 && field > 1);
}

ShortDecimal shortest_decimal(float magnitude) {
    const auto bits = bit_cast<std::uint32_t>(magnitude);
    const int field = static_cast<int>((bits >> 23) & 0xFF);
    const std::uint64_t fraction = bits & ((std::uint32_t{1} << 23) - 1);
    if (field == 0) return shortest_of(fraction, -149, false);
    return shortest_of(fraction | (std::uint64_t{1} << 23), field - 150, fraction == 0 && field > 1);
}

}  // namespace particulas
