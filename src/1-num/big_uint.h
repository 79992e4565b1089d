// A small unsigned integer of up to 1536 bits, for the exact decimal
// conversions of 1-num/exact_decimal: a double's exact value, its
// fractional part, and the bounds of the interval that reads back as it,
// each scaled to whole numbers, never need more.  Only the operations those
// conversions use; every one is exact.
#pragma once

#include <cstdint>

namespace particulas {

class BigUint {
public:
    static constexpr int kLimbs = 48;  // 32-bit limbs, least significant first

    BigUint() = default;
    explicit BigUint(std::uint64_t value) {
        limb_[0] = static_cast<std::uint32_t>(value);
        limb_[1] = static_cast<std::uint32_t>(value >> 32);
        used_ = limb_[1] != 0 ? 2 : limb_[0] != 0 ? 1 : 0;
    }

    bool is_zero() const { return used_ == 0; }

    void multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (int i = 0; i < used_; ++i) {
            const std::uint64_t product = std::uint64_t{limb_[i]} * factor + carry;
            limb_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limb_[used_++] = static_cast<std::uint32_t>(carry);
        trim();
    }

    void multiply_by_power_of_5(int exponent) {
        constexpr std::uint32_t kFive13 = 1220703125;  // 5^13, the largest power of 5 in 32 bits
        for (; exponent >= 13; exponent -= 13) multiply(kFive13);
        std::uint32_t rest = 1;
        for (; exponent > 0; --exponent) rest *= 5;
        multiply(rest);
    }

    void shift_left(int bits) {
        if (used_ == 0 || bits == 0) return;
        const int limbs = bits / 32, within = bits % 32;
        if (within != 0) {
            std::uint32_t carry = 0;
            for (int i = 0; i < used_; ++i) {
                const std::uint32_t next = limb_[i] >> (32 - within);
                limb_[i] = (limb_[i] << within) | carry;
                carry = next;
            }
            if (carry != 0) limb_[used_++] = carry;
        }
        if (limbs != 0) {
            for (int i = used_ - 1; i >= 0; --i) limb_[i + limbs] = limb_[i];
            for (int i = 0; i < limbs; ++i) limb_[i] = 0;
            used_ += limbs;
        }
    }

    // Divides by `divisor` and returns the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        for (int i = used_ - 1; i >= 0; --i) {
            const std::uint64_t part = (remainder << 32) | limb_[i];
            limb_[i] = static_cast<std::uint32_t>(part / divisor);
            remainder = part % divisor;
        }
        trim();
        return static_cast<std::uint32_t>(remainder);
    }

    // Returns the bits from `bit` up (which must fit 32 bits) and keeps only
    // those below it.
    std::uint32_t take_above(int bit) {
        const int limb = bit / 32, within = bit % 32;
        std::uint64_t above = 0;
        for (int i = used_ - 1; i >= limb; --i) {
            above = (above << 32) | limb_[i];
        }
        above >>= within;
        for (int i = limb + 1; i < used_; ++i) limb_[i] = 0;
        if (limb < used_) limb_[limb] &= within == 0 ? 0u : (std::uint32_t{1} << within) - 1;
        trim();
        return static_cast<std::uint32_t>(above);
    }

    friend int compare(const BigUint& a, const BigUint& b) {
        if (a.used_ != b.used_) return a.used_ < b.used_ ? -1 : 1;
        for (int i = a.used_ - 1; i >= 0; --i) {
            if (a.limb_[i] != b.limb_[i]) return a.limb_[i] < b.limb_[i] ? -1 : 1;
        }
        return 0;
    }

private:
    void trim() {
        while (used_ > 0 && limb_[used_ - 1] == 0) --used_;
    }

    std::uint32_t limb_[kLimbs] = {};
    int used_ = 0;
};

}  // namespace particulas
