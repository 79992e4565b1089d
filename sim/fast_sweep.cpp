// The fast sweep, and why it equals the plain step (sim/step.cpp) bit for bit.
//
// Notation: RN24, RN53 and RN64 round to a 24-, 53- or 64-bit significand,
// to nearest, ties to even.  The plain step stores
//     pos' = RN24(RN64(pos + q)),  q  = RN64(vel * 0.01)   for each coordinate,
//     Ly'  = RN53(RN64(m + Ly)),   m  = RN64(Vtruvan * 0.01)  for the piston,
// then makes the six wall tests.  The fast sweep reaches the same bits by
// five arguments; each shortcut is taken only where its argument holds, and
// every other move is made exactly as the plain step makes it.
//
// 1. Order.  A particle's move reads only its own coordinate and velocity,
//    and the piston's move reads only the piston.  So for a range of
//    particles the sweep may first make the piston's moves (keeping the
//    position and velocity each particle step meets), then every x move,
//    every y move, every z move, and only then the walls, particle by
//    particle in index order, adding to mtx, mty and mtz in that order.
//    The range is cut at the step that brings tempo to 200000, so the
//    measurement sees exactly the state the plain step shows it.
//
// 2. A particle move in one binade.  Let pos lie in the binade
//    [2^E, 2^(E+1)) (sign aside), where the floats are the multiples of
//    u = 2^(E-23) and the 64-bit reals the multiples of u/2^40.  When the
//    exact pos + q lies in the same binade, pos is an even multiple of that
//    finer grid, so the first rounding's ties do not see pos and
//        RN64(pos + q) = pos + r,  r = q rounded to a multiple of u/2^40,
//        RN24(pos + r) = pos + d,  d = r rounded to a multiple of u,
//    with r and d functions of q and E alone, but for one exception: when r
//    is an odd multiple of u/2 (a halfway case) d goes by the parity of
//    pos/u.  So every pos of the binade moves by the same float d.
//
//    Learning d: two probes of the binade, the even multiple 1.5 * 2^E and
//    the odd one above it, are moved in extended precision.  In a halfway
//    case their ties go opposite ways and the two steps differ, so a halfway
//    case is never learnt; when they agree, that is d.  How often: r holds
//    40 bits below u, and a halfway case needs them to read 1 followed by 39
//    zeros, about one chance in 2^40 for a given velocity and binade.  A run
//    learns some 75 steps a sweep (seed 42, measured), so one is to be
//    expected once in some 10^10 sweeps, and it then costs a slow move,
//    never a wrong one.
//
//    Using d: the move is made as the float sum pos + d and trusted only
//    when that sum keeps the sign and exponent of pos and is not the
//    binade's edge 2^E.  The test is on pos + d, not on the exact pos + q,
//    and that suffices because rounding is monotone: 2^E - pos and
//    2^(E+1) - pos are multiples of u, so if pos + q < 2^E then r and d are
//    at most 2^E - pos and pos + d <= 2^E (refused), and if pos + q >=
//    2^(E+1) then pos + d >= 2^(E+1) (refused).  The edge 2^E itself is
//    refused because a sum just below it rounds on the finer grid of the
//    binade beneath and may still come out as 2^E.  Inside the binade the
//    float sum is exact.  The probes are checked the same way before their
//    steps are believed.
//
// 3. The cache.  d is a function of the velocity and the binade alone, and
//    each entry of SweepCache keeps both and is used only when the gas
//    shows both again (the four tests in move_axis).  So whatever writes the
//    gas between sweeps can make an entry miss, never make it wrong: the
//    cache is safe by construction, and needs no clearing or hook.  +0 and
//    -0 compare equal as velocities, and both move nothing.
//
// 4. The piston in one binade.  Doubles in [2^(e-1), 2^e) are the multiples
//    of U = 2^(e-53); by the argument of 2, one move adds the same double s
//    (a multiple of U) to every Ly of the binade, learnt from an even and an
//    odd probe.  m is fixed up to its sign (negation is exact and Vtruvan
//    only changes sign), so there are only ten cases, the binades from 16 to
//    512 and the two signs; none is a halfway case, though the probes would
//    tell.  When Ly and last = Ly + count * s, widened by a margin, lie in
//    the binade and strictly between the bounds (above 20, at most 300),
//    then every position on the way lies between those two (the path is
//    monotone), none meets a bound test, and each is the one before plus s:
//    the n-th is Ly + n * s.  That sum is exact in double: |s| < 2^34 U
//    (|m| = 5e-5, and U >= 2^-48 since Ly > 20), n <= 1000 < 2^10, so n * s
//    is a multiple of U below 2^44 U, and Ly + n * s is a multiple of U
//    inside the binade, hence a double.  The margin: the argument needs only that no
//    position sits on the binade's lower edge (a sum from below may round up
//    onto it), which any margin above 0 gives; four moves keep the whole path
//    clear of both edges and both bounds by far more than the rounding of s
//    against m, and refuse the shortcut only for the sweeps that come within
//    0.0002 of them, a few per passage.
//
// 5. The walls.  A pass that vectorises marks the particles at or beyond
//    any of the six walls after their move.  An unmarked particle passes
//    every test of the plain step untouched (no test fires, so no clamp
//    changes what a later test sees); a marked one runs the six tests in the
//    plain step's order, statement for statement.
#include "sim/fast_sweep.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "measure/measurement.h"
#include "platform/bit_cast.h"

static_assert(std::endian::native == std::endian::little, "the marks are read eight at a time");

namespace particulas {

namespace {

// A move as the plain step makes it.
inline float extended_move(float pos, float vel) {
    return static_cast<float>(pos + vel * static_cast<Real>(kTimeStep));
}

inline std::uint32_t bits(float f) { return bit_cast<std::uint32_t>(f); }

constexpr std::uint32_t kMantissa = 0x007FFFFFu;

// Sign and exponent, plus one so that 0 can mean "no binade".
inline std::uint32_t binade_of(std::uint32_t b) { return (b >> 23) + 1; }

// Learns the step of a coordinate at `pos` moving at `vel`, for the binade
// of `pos` (argument 2), or leaves the entry empty.
void learn_step(float pos, float vel, float& delta, float& velocity, std::uint32_t& binade) {
    binade = 0;
    const std::uint32_t b = bits(pos);
    const std::uint32_t exponent = (b >> 23) & 0xFFu;
    if (exponent == 0 || exponent == 0xFFu) return;  // zero, subnormal, inf, nan
    const float even = bit_cast<float>((b & ~kMantissa) | 0x00400000u);  // 1.5 x 2^E
    const float odd = bit_cast<float>(bits(even) + 1);
    const float even_moved = extended_move(even, vel);
    const float odd_moved = extended_move(odd, vel);
    for (float moved : {even_moved, odd_moved}) {
        if ((bits(moved) >> 23) != (b >> 23) || (bits(moved) & kMantissa) == 0) return;
    }
    // Both differences are exact: each pair lies in one binade.
    if (even_moved - even != odd_moved - odd) return;
    delta = even_moved - even;
    velocity = vel;
    binade = binade_of(b);
}

// The first index in [from, end) whose mark is set, or `end`; the marks are
// few, so they are looked for eight at a time.  `marks` has 8 spare bytes.
inline int next_marked(const std::uint8_t* marks, int from, int end, bool any) {
    if (!any) return end;
    while (from < end) {
        std::uint64_t word;
        std::memcpy(&word, marks + from, sizeof word);
        if (word != 0) return std::min(end, from + std::countr_zero(word) / 8);
        from += 8;
    }
    return end;
}

// Moves one coordinate of particles [begin, end).  The first pass is free of
// branches so that it vectorises; it marks the moves whose learnt step does
// not hold (arguments 2 and 3), and those are made again from the old
// position, as the plain step makes them.
void move_axis(float* __restrict pos, const float* __restrict vel, float* __restrict delta,
               float* __restrict velocity, std::uint32_t* __restrict binade, int begin, int end) {
    alignas(16) float moved[kParticles];
    alignas(16) std::uint8_t doubtful[kParticles + 8] = {};
    std::uint8_t any = 0;
    for (int n = begin; n < end; ++n) {
        const std::uint32_t from = bits(pos[n]);
        const float to = pos[n] + delta[n];
        const std::uint32_t b = binade_of(from);
        // Bitwise, not logical: all four tests are made, with no branch.
        const unsigned known = unsigned{vel[n] == velocity[n]} & unsigned{b == binade[n]} &
                               unsigned{binade_of(bits(to)) == b} & unsigned{(bits(to) & kMantissa) != 0};
        moved[n] = to;
        doubtful[n] = static_cast<std::uint8_t>(known ^ 1u);
        any |= doubtful[n];
    }
    for (int n = next_marked(doubtful, begin, end, any); n < end; n = next_marked(doubtful, n + 1, end, any)) {
        moved[n] = extended_move(pos[n], vel[n]);
        learn_step(moved[n], vel[n], delta[n], velocity[n], binade[n]);
    }
    std::memcpy(pos + begin, moved + begin, sizeof(float) * (end - begin));
}

// The piston's moves for `count` steps, made as the plain step makes them:
// Ly' = RN53(RN64(m + Ly)), reversing at the bounds.
void piston_exact(Gas& gas, int count, double* piston_at, double* velocity_at) {
    // Vtruvan only ever changes sign and negation is exact, so m is formed
    // once and negated with it.
    double Ly = gas.Ly;
    double Vtruvan = gas.Vtruvan;
    Real move = Vtruvan * static_cast<Real>(kTimeStep);
    for (int n = 0; n < count; ++n) {
        Ly = static_cast<double>(move + Ly);
        if (Ly <= kPistonBottom) {
            Vtruvan = -Vtruvan;
            move = -move;
        }
        if (Ly > kPistonTop) {
            Vtruvan = -Vtruvan;
            move = -move;
        }
        piston_at[n] = Ly;
        velocity_at[n] = Vtruvan;
    }
    gas.Ly = Ly;
    gas.Vtruvan = Vtruvan;
}

// The same moves without the serial chain of x87 roundings, where argument 4
// allows it: the n-th position is Ly + n * step.  False, with nothing
// written, where it does not (about six sweeps per passage of the piston).
bool piston_in_binade(Gas& gas, int count, double* piston_at, double* velocity_at) {
    const Real move = gas.Vtruvan * static_cast<Real>(kTimeStep);
    const double Ly = gas.Ly;
    int exponent = 0;
    std::frexp(Ly, &exponent);
    const double bottom = std::ldexp(1.0, exponent - 1);
    const double top = std::ldexp(1.0, exponent);

    const double even = bottom + bottom / 2;       // 3 * 2^51 multiples of U
    const double odd = std::nextafter(even, top);  // ... and one more
    const double step = static_cast<double>(move + even) - even;
    if (static_cast<double>(move + odd) - odd != step) return false;

    const double last = Ly + count * step;
    const double margin = 4 * std::fabs(static_cast<double>(move));
    const double low = std::fmin(Ly, last) - margin;
    const double high = std::fmax(Ly, last) + margin;
    if (low < bottom || high >= top) return false;                 // in the binade
    if (low <= kPistonBottom || high > kPistonTop) return false;   // no bound test fires

    for (int n = 0; n < count; ++n) {
        piston_at[n] = Ly + (n + 1) * step;
        velocity_at[n] = gas.Vtruvan;
    }
    gas.Ly = last;
    return true;
}

// The particle steps of particles [begin, end), in order.  The piston's moves
// for the range are made first; each particle then meets the piston position
// and velocity of its own step.
void sweep_range(Gas& gas, SweepCache& cache, int begin, int end) {
    double piston_at[kParticles];
    double velocity_at[kParticles];
    const int count = end - begin;
    if (!piston_in_binade(gas, count, piston_at + begin, velocity_at + begin)) {
        piston_exact(gas, count, piston_at + begin, velocity_at + begin);
    }

    move_axis(gas.x, gas.Vx, cache.delta[0], cache.velocity[0], cache.binade[0], begin, end);
    move_axis(gas.y, gas.Vy, cache.delta[1], cache.velocity[1], cache.binade[1], begin, end);
    move_axis(gas.z, gas.Vz, cache.delta[2], cache.velocity[2], cache.binade[2], begin, end);

    // Walls, in the plain step's order: x, y, z through the origin (counted),
    // then x = 300, the piston, z = 300 (not counted).  Every test sees what
    // the tests before it left; the sums are added in particle order.  A
    // sweep sees only a few hits, so they are found first in a pass that
    // vectorises (argument 5).
    alignas(16) std::uint8_t hit[kParticles + 8] = {};
    std::uint8_t any = 0;
    for (int n = begin; n < end; ++n) {
        hit[n] = (gas.x[n] <= 0) | (gas.y[n] <= 0) | (gas.z[n] <= 0) | (gas.x[n] >= kBoxExtent) |
                 (gas.y[n] >= piston_at[n]) | (gas.z[n] >= kBoxExtent);
        any |= hit[n];
    }
    float mtx = gas.mtx, mty = gas.mty, mtz = gas.mtz;
    for (int n = next_marked(hit, begin, end, any); n < end; n = next_marked(hit, n + 1, end, any)) {
        if (gas.x[n] <= 0) {
            gas.x[n] = 0;
            gas.Vx[n] = -gas.Vx[n];
            mtx = static_cast<float>(static_cast<Real>(gas.Vx[n]) * kMomentumFactor + mtx);
        }
        if (gas.y[n] <= 0) {
            gas.y[n] = 0;
            gas.Vy[n] = -gas.Vy[n];
            mty = static_cast<float>(static_cast<Real>(gas.Vy[n]) * kMomentumFactor + mty);
        }
        if (gas.z[n] <= 0) {
            gas.z[n] = 0;
            gas.Vz[n] = -gas.Vz[n];
            mtz = static_cast<float>(static_cast<Real>(gas.Vz[n]) * kMomentumFactor + mtz);
        }
        if (gas.x[n] >= kBoxExtent) {
            gas.x[n] = kBoxExtent;
            gas.Vx[n] = -gas.Vx[n];
        }
        if (gas.y[n] >= piston_at[n]) {
            gas.y[n] = static_cast<float>(piston_at[n]);
            gas.Vy[n] = static_cast<float>(-static_cast<Real>(gas.Vy[n]) -
                                         static_cast<Real>(kPistonReflection) * velocity_at[n]);
        }
        if (gas.z[n] >= kBoxExtent) {
            gas.z[n] = kBoxExtent;
            gas.Vz[n] = -gas.Vz[n];
        }
    }
    gas.mtx = mtx;
    gas.mty = mty;
    gas.mtz = mtz;
    gas.tempo += end - begin;
}

}  // namespace

bool fast_sweep(Gas& gas, SweepCache& cache) {
    // tempo counts one per particle step; the measurement is due in the step
    // that brings it to 200000.  It starts every sweep at a multiple of 1000,
    // so that is the last step, but any start value is honoured exactly.
    const long due = static_cast<long>(kMeasurementInterval) - gas.tempo - 1;
    if (due < 0 || due >= kParticles) {
        sweep_range(gas, cache, 0, kParticles);
        return false;
    }
    const int last = static_cast<int>(due);
    sweep_range(gas, cache, 0, last + 1);
    measure(gas);
    sweep_range(gas, cache, last + 1, kParticles);
    return true;
}

}  // namespace particulas
