// The plain step's arithmetic redone in double for the particles the fast
// sweep's pass could not move (2-sim/fast/marked_steps.cpp): a move, the piston's
// reflection and the step a move adds in one binade, each with the test that
// says when the double gives the plain step's float (arguments 6 and 7 of
// 2-sim/fast/fast_sweep.cpp).  Where the test says no, Real makes it, as the plain
// step does.  No branch in any of them: each is written once, for one double
// and for four at a time (`Doubles`), which is how the loop that calls them
// runs; the tests hold them to Real over every position of chosen binades.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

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
// The reflection by either rule, as the plain step's piston_reflection
// (2-sim/step.cpp) makes it for a gas of `particles` whose piston has the
// velocity Vtruvan.
inline float extended_reflection(float vel, PistonRule rule, int particles, double Vtruvan) {
    if (rule == PistonRule::elastic) {
        const Real u = static_cast<Real>(particles) * Vtruvan;
        return static_cast<float>(2 * u - vel);
    }
    return extended_reflection(vel, Vtruvan);
}

// Four doubles at a time, in the compiler's vectors: one AVX2 register, two
// of SSE2 or NEON, or four scalars.  The vectors live inside structs, passed
// by reference and always inlined, so that no call passes or returns a
// vector itself (whose calling convention would differ between the AVX2
// and the plain build of one loop).  A mask is all ones or all zeros per
// lane, as the compares give it.
namespace lanes {

using RawDoubles = double __attribute__((vector_size(32)));
using RawMasks = std::int64_t __attribute__((vector_size(32)));
using RawWords = std::uint64_t __attribute__((vector_size(32)));
using RawFloats = float __attribute__((vector_size(16)));
using RawInts = std::int32_t __attribute__((vector_size(16)));
using Unaligned = double __attribute__((vector_size(32), aligned(8)));

struct Doubles {
    RawDoubles v;
};
struct Masks {
    RawMasks v;
};

#define PARTICULAS_LANES [[gnu::always_inline]] inline

PARTICULAS_LANES const RawDoubles& raw(const Doubles& d) { return d.v; }
PARTICULAS_LANES double raw(double d) { return d; }

template <typename A, typename B>
concept OneIsDoubles = std::is_same_v<A, Doubles> || std::is_same_v<B, Doubles>;

#define PARTICULAS_LANES_ARITHMETIC(op)                                 \
    template <typename A, typename B>                                   \
        requires OneIsDoubles<A, B>                                     \
    PARTICULAS_LANES Doubles operator op(const A& a, const B& b) {      \
        return Doubles{raw(a) op raw(b)};                               \
    }
#define PARTICULAS_LANES_COMPARE(op)                                    \
    template <typename A, typename B>                                   \
        requires OneIsDoubles<A, B>                                     \
    PARTICULAS_LANES Masks operator op(const A& a, const B& b) {        \
        return Masks{raw(a) op raw(b)};                                 \
    }
PARTICULAS_LANES_ARITHMETIC(+)
PARTICULAS_LANES_ARITHMETIC(-)
PARTICULAS_LANES_ARITHMETIC(*)
PARTICULAS_LANES_COMPARE(<)
PARTICULAS_LANES_COMPARE(<=)
PARTICULAS_LANES_COMPARE(>)
PARTICULAS_LANES_COMPARE(>=)
#undef PARTICULAS_LANES_ARITHMETIC
#undef PARTICULAS_LANES_COMPARE

PARTICULAS_LANES Doubles operator-(const Doubles& a) { return Doubles{-a.v}; }
PARTICULAS_LANES Masks operator&(const Masks& a, const Masks& b) { return Masks{a.v & b.v}; }
PARTICULAS_LANES Masks operator|(const Masks& a, const Masks& b) { return Masks{a.v | b.v}; }
PARTICULAS_LANES Masks operator~(const Masks& a) { return Masks{~a.v}; }
PARTICULAS_LANES Masks operator&(const Masks& a, std::int64_t b) { return Masks{a.v & b}; }
PARTICULAS_LANES Masks operator|(const Masks& a, std::int64_t b) { return Masks{a.v | b}; }

// A compare as a mask: for one double the bool made all ones or zeros.
PARTICULAS_LANES std::int64_t is(bool c) { return mask64(c); }
PARTICULAS_LANES const Masks& is(const Masks& c) { return c; }

PARTICULAS_LANES double select(std::int64_t mask, double yes, double no) {
    return bit_cast<double>((bit_cast<std::int64_t>(yes) & mask) | (bit_cast<std::int64_t>(no) & ~mask));
}
PARTICULAS_LANES Doubles select(const Masks& mask, const Doubles& yes, const Doubles& no) {
    return Doubles{reinterpret_cast<RawDoubles>((reinterpret_cast<RawMasks>(yes.v) & mask.v) |
                                                (reinterpret_cast<RawMasks>(no.v) & ~mask.v))};
}

// The bits of a double with the sign and some others cleared.
PARTICULAS_LANES double with_bits(double d, std::int64_t keep) {
    return bit_cast<double>(bit_cast<std::int64_t>(d) & keep);
}
PARTICULAS_LANES Doubles with_bits(const Doubles& d, std::int64_t keep) {
    return Doubles{reinterpret_cast<RawDoubles>(reinterpret_cast<RawMasks>(d.v) & keep)};
}
PARTICULAS_LANES double magnitude(double d) { return std::fabs(d); }
PARTICULAS_LANES Doubles magnitude(const Doubles& d) { return with_bits(d, 0x7FFFFFFFFFFFFFFF); }

// The float nearest a double, held in a double.
PARTICULAS_LANES double rounded_to_float(double d) { return static_cast<double>(static_cast<float>(d)); }
PARTICULAS_LANES Doubles rounded_to_float(const Doubles& d) {
    return Doubles{__builtin_convertvector(__builtin_convertvector(d.v, RawFloats), RawDoubles)};
}

// The 29 bits of s below float precision, as a double (exact: below 2^29),
// read off the bits of s (argument 6).
PARTICULAS_LANES double below_float(double s) {
    const std::int64_t b = bit_cast<std::int64_t>(s);
    return bit_cast<double>((b & ((std::int64_t{1} << 29) - 1)) | 0x4330000000000000) - 0x1p52;
}
PARTICULAS_LANES Doubles below_float(const Doubles& s) {
    const RawWords b = reinterpret_cast<RawWords>(s.v);
    return Doubles{reinterpret_cast<RawDoubles>((b & ((std::uint64_t{1} << 29) - 1)) | 0x4330000000000000) - 0x1p52};
}

PARTICULAS_LANES Doubles load(const double* p) { return Doubles{*reinterpret_cast<const Unaligned*>(p)}; }
PARTICULAS_LANES void store(double* p, const Doubles& d) { *reinterpret_cast<Unaligned*>(p) = d.v; }
// Four doubles as the floats nearest them.
PARTICULAS_LANES void store(float* p, const Doubles& d) {
    const RawFloats floats = __builtin_convertvector(d.v, RawFloats);
    __builtin_memcpy(p, &floats, sizeof floats);
}
PARTICULAS_LANES void store(std::int64_t* p, const Masks& m) {
    *reinterpret_cast<Unaligned*>(p) = reinterpret_cast<RawDoubles>(m.v);
}
// Four 32-bit integers, as doubles (exact).
PARTICULAS_LANES Doubles load_as_doubles(const std::int32_t* p) {
    RawInts ints;
    __builtin_memcpy(&ints, p, sizeof ints);
    return Doubles{__builtin_convertvector(ints, RawDoubles)};
}
// The or of the four lanes.
PARTICULAS_LANES std::int64_t any_of(const Masks& m) { return m.v[0] | m.v[1] | m.v[2] | m.v[3]; }

template <typename D>
using MaskOf = std::conditional_t<std::is_same_v<D, Doubles>, Masks, std::int64_t>;

// Argument 6, as a mask: the float nearest the double `s` is the plain
// step's where s lies inside the float range (a domain, not a margin: any
// bounds inside the normal floats would do) and is not itself a midpoint
// between two floats, its 29 bits below float precision not 2^28.
template <typename D>
PARTICULAS_LANES MaskOf<D> vouched(const D& s) {
    const D size = magnitude(s);
    return is(size >= 0x1p-100) & is(size <= 0x1p100) & is(magnitude(below_float(s) - 0x1p28) > 0.5);
}

// A move in double: s = RN53(pos + q'), q' = RN53(vel * 0.01), and its
// float.  `sure` is all ones when that float is the plain step's move, or
// when both lie below 0 (where the wall makes any such float 0).
template <typename D>
PARTICULAS_LANES D move(const D& pos, const D& vel, MaskOf<D>& sure) {
    const D q = vel * kTimeStep;
    const D s = pos + q;
    sure = vouched(s) | is(s < 0);
    return rounded_to_float(s);
}

// The piston's reflection in double, s = RN53(-vel - 2 Vtruvan), and its
// float.
template <typename D>
PARTICULAS_LANES D reflection(const D& vel, double Vtruvan, MaskOf<D>& sure) {
    const D s = -vel - kPistonReflection * Vtruvan;  // 2 Vtruvan: exact
    sure = vouched(s);
    return rounded_to_float(s);
}

// Argument 7: the step a move at `vel` adds to every position of the binade
// of `pos`, RN_u(q'), u the binade's float spacing.  `has_step` is all ones
// when the binade has one at all (pos a positive normal float, |q'| below
// 2^e, so that some moves stay inside); `clear` when q' is not itself a
// midpoint of the u grid, where the plain step's own q = RN64(vel * 0.01)
// rounds the same way.
template <typename D>
PARTICULAS_LANES D step(const D& pos, const D& vel, MaskOf<D>& has_step, MaskOf<D>& clear) {
    const D q = vel * kTimeStep;
    // 2^e, read off the double's exponent (a float's own where pos is a
    // positive normal float), and 1.5 * 2^(e+29), whose spacing is u =
    // 2^(e-23): adding it rounds q to a multiple of u, ties to even; taking
    // it away again is exact.  Both products are exact: powers of two.
    const D bottom = with_bits(pos, 0x7FF0000000000000);
    const D magic = bottom * 0x1.8p29;
    const D t = (q + magic) - magic;
    const D r = q - t;  // exact, |r| <= u/2
    has_step = is(pos >= 0x1p-126) & is(pos <= 0x1.fffffep127) & is(magnitude(q) < bottom);
    clear = is(magnitude(r) < bottom * 0x1p-24);
    return t;  // a float where both hold: a multiple of u, |t| <= 2^e
}

#undef PARTICULAS_LANES

}  // namespace lanes

// The same for one float, its result a float.
inline float move_in_double(float pos, float vel, std::int64_t& sure) {
    return static_cast<float>(lanes::move<double>(pos, vel, sure));
}
inline float reflection_in_double(float vel, double Vtruvan, std::int64_t& sure) {
    return static_cast<float>(lanes::reflection<double>(vel, Vtruvan, sure));
}
inline float step_in_double(float pos, float vel, std::int64_t& has_step, std::int64_t& clear) {
    return static_cast<float>(lanes::step<double>(pos, vel, has_step, clear));
}

}  // namespace particulas
