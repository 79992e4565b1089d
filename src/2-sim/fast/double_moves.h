// The plain step's arithmetic redone in double for the particles the fast
// sweep's pass could not move (2-sim/fast/marked_steps.cpp): a move, the piston's
// reflection and the step a move adds in one binade, each with the test that
// says when the double gives the plain step's float (arguments 6 and 7 of
// 2-sim/fast/fast_sweep.cpp).  Where the test says no, Real makes it, as the plain
// step does.  No branch in any of them, so that the loops that call them
// vectorise; the tests hold them to Real over every position of chosen
// binades.
#pragma once

#include <cmath>
#include <cstdint>

#include "1-num/bit_cast.h"
#include "2-sim/gas.h"

namespace particulas {

inline std::int64_t mask64(bool c) { return -static_cast<std::int64_t>(c); }

// The plain step's move and the piston's reflection, in Real.
inline float extended_move(float pos, float vel) {
    return static_cast<float>(pos + vel * static_cast<Real>(kTimeStep));
}
inline float extended_reflection(float vel, double Vtruvan) {
    return static_cast<float>(-static_cast<Real>(vel) - static_cast<Real>(kPistonReflection) * Vtruvan);
}

// Argument 6, as a mask: the float nearest the double `s` is the float
// nearest every value within (1 + spread / 2^(e+1)) (1 + 2^-10) units of the
// last place of s (2^e <= |s| < 2^(e+1)).  That is so when s lies well
// inside the float range and its 29 bits below float precision are farther
// than that from 2^28, the midpoint between two floats.
inline std::int64_t vouched(double s, double spread) {
    const std::int64_t b = bit_cast<std::int64_t>(s);
    // The 29 bits as a double (exact: below 2^29), and 2^-(e+1) from the
    // exponent of s.
    const double below = bit_cast<double>((b & ((std::int64_t{1} << 29) - 1)) | 0x4330000000000000) - 0x1p52;
    const double scale = bit_cast<double>((2045 - ((b >> 52) & 0x7FF)) << 52);
    const double size = std::fabs(s);
    return mask64(size >= 0x1p-100) & mask64(size <= 0x1p100) &
           mask64(std::fabs(below - 0x1p28) > 1.01 * (1 + spread * scale));
}

// A move in double: s = RN53(pos + q'), q' = RN53(vel * 0.01).  `sure` is
// all ones when the float of s is the plain step's move, or when both lie
// at or below 0 (where the wall makes any such float 0).
inline float move_in_double(float pos, float vel, std::int64_t& sure) {
    const double p = pos;
    const double q = static_cast<double>(vel) * kTimeStep;
    const double s = p + q;
    sure = vouched(s, std::fabs(q)) | mask64(s < -0x1p-50 * (std::fabs(p) + std::fabs(q)));
    return static_cast<float>(s);
}

// The piston's reflection in double, s = RN53(-vel - 2 Vtruvan).
inline float reflection_in_double(float vel, double Vtruvan, std::int64_t& sure) {
    const double s = -static_cast<double>(vel) - kPistonReflection * Vtruvan;  // 2 Vtruvan: exact
    sure = vouched(s, 0);
    return static_cast<float>(s);
}

// Argument 7: the step a move at `vel` adds to every position of the binade
// of `pos`, RN_u(q'), u the binade's float spacing.  `has_step` is all ones
// when the binade has one at all (pos a positive normal float, |q'| below
// 2^e, so that some moves stay inside); `clear` when q' is far enough from
// the midpoints of the u grid for the plain step's own q = RN64(vel * 0.01)
// to round the same way.
inline float step_in_double(float pos, float vel, std::int64_t& has_step, std::int64_t& clear) {
    const auto binade = static_cast<std::int64_t>(bit_cast<std::uint32_t>(pos) >> 23);  // sign and exponent
    const std::int64_t e = (binade & 0xFF) - 127;
    const double q = static_cast<double>(vel) * kTimeStep;
    // 2^e, and 1.5 * 2^(e+29), whose spacing is u = 2^(e-23): adding it
    // rounds q to a multiple of u, ties to even; taking it away again is
    // exact.
    const double bottom = bit_cast<double>((e + 1023) << 52);
    const double magic = bit_cast<double>(((e + 29 + 1023) << 52) | (std::int64_t{1} << 51));
    const double t = (q + magic) - magic;
    const double r = q - t;                            // exact, |r| <= u/2
    const double room = bottom * (0x1p-24 - 0x1p-63);  // u/2 - G, exact
    has_step = mask64(binade >= 1) & mask64(binade <= 0xFE) & mask64(std::fabs(q) < bottom);
    clear = mask64(std::fabs(r) + 0x1p-50 * std::fabs(q) < room);
    return static_cast<float>(t);  // exact where both hold: a multiple of u, |t| <= 2^e
}

}  // namespace particulas
