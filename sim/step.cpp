#include "sim/step.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "measure/measurement.h"

static_assert(std::endian::native == std::endian::little, "the marks are read eight at a time");

namespace particulas {

namespace {

// The model defines every move as  pos' = RN24(RN64(pos + RN64(vel * 0.01)))
// in extended precision.  x87 arithmetic is slow and does not vectorise, but
// the roundings are to fixed grids while a coordinate stays in one binade
// [2^E, 2^(E+1)): pos is a whole multiple of u = 2^(E-23), so
//
//   RN64(pos + q) = pos + RN64-grid(q)      (pos is even on the finer grid)
//   RN24(pos + r) = pos + RN-u(r)           (except a halfway case, which goes
//                                            by the parity of pos / u)
//
// and one move adds the same float `delta` to every pos of the binade.  It is
// found once, by moving an even and an odd multiple of u of that binade in
// extended precision; when the two agree there is no halfway case.  A move
// keeps to the binade exactly when pos + delta has the exponent of pos and
// is not the binade's edge towards zero (whose neighbour below lies on the
// finer grid of the binade beneath).  Every other move is made in extended
// precision: about one in fifty, when a coordinate enters a new binade or its
// velocity has changed.
inline float extended_move(float pos, float vel) {
    return static_cast<float>(pos + vel * static_cast<Real>(kTimeStep));
}

inline std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }

constexpr std::uint32_t kMantissa = 0x007FFFFFu;

// Sign and exponent, plus one so that 0 can mean "no binade".
inline std::uint32_t binade_of(std::uint32_t b) { return (b >> 23) + 1; }

// Works out the step of a coordinate at `pos` moving at `vel`, for the
// binade of `pos`.
void learn_step(float pos, float vel, float& delta, float& velocity, std::uint32_t& binade) {
    binade = 0;
    const std::uint32_t b = bits(pos);
    const std::uint32_t exponent = (b >> 23) & 0xFFu;
    if (exponent == 0 || exponent == 0xFFu) return;  // zero, subnormal, inf, nan
    const float even = std::bit_cast<float>((b & ~kMantissa) | 0x00400000u);  // 1.5 x 2^E
    const float odd = std::bit_cast<float>(bits(even) + 1);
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
// branches so that it vectorises; it marks the moves whose step is not known
// to hold, and those are made again from the old position.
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

// The piston's path depends on nothing but itself: Ly' = RN53(RN64(m + Ly))
// with the extended product m = Vtruvan * 0.01, reversing at the bounds.
// These are its moves for `count` steps, made exactly as stated.
void piston_exact(Gas& g, int count, double* piston_at, double* velocity_at) {
    // Vtruvan only ever changes sign and negation is exact, so m is formed
    // once and negated with it.
    double Ly = g.Ly;
    double Vtruvan = g.Vtruvan;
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
    g.Ly = Ly;
    g.Vtruvan = Vtruvan;
}

// The same moves without the serial chain of x87 roundings.  Inside one
// binade [2^(e-1), 2^e) every double is a whole multiple K of u = 2^(e-53),
// and both roundings are to fixed grids (u/2^11, then u) there, so one move
// adds the same multiple of u whatever K is, except that a halfway case of
// the second rounding could go by the parity of K.  Probing one even and one
// odd K tells the step; when they agree, and the whole sweep stays inside
// the binade and clear of the bounds, the n-th position is Ly + n * step,
// exact in double.  Otherwise (about six sweeps per passage of the piston)
// the moves are made one by one.
bool piston_in_binade(Gas& g, int count, double* piston_at, double* velocity_at) {
    const Real move = g.Vtruvan * static_cast<Real>(kTimeStep);
    const double Ly = g.Ly;
    int exponent = 0;
    std::frexp(Ly, &exponent);
    const double bottom = std::ldexp(1.0, exponent - 1);
    const double top = std::ldexp(1.0, exponent);

    const double even = bottom + bottom / 2;            // K = 3 * 2^51
    const double odd = std::nextafter(even, top);       // K + 1
    const double step = static_cast<double>(move + even) - even;
    if (static_cast<double>(move + odd) - odd != step) return false;

    const double last = Ly + count * step;
    const double margin = 4 * std::fabs(static_cast<double>(move));
    const double low = std::fmin(Ly, last) - margin;
    const double high = std::fmax(Ly, last) + margin;
    if (low < bottom || high >= top) return false;
    if (low <= kPistonBottom || high > kPistonTop) return false;

    for (int n = 0; n < count; ++n) {
        piston_at[n] = Ly + (n + 1) * step;
        velocity_at[n] = g.Vtruvan;
    }
    g.Ly = last;
    return true;
}

// The particle steps of particles [begin, end), in order.  The piston's moves
// for the range are made first; each particle then meets the piston position
// and velocity of its own step.
void sweep_range(Gas& g, int begin, int end) {
    double piston_at[kParticles];
    double velocity_at[kParticles];
    const int count = end - begin;
    if (!piston_in_binade(g, count, piston_at + begin, velocity_at + begin)) {
        piston_exact(g, count, piston_at + begin, velocity_at + begin);
    }

    MoveSteps& m = g.steps;
    move_axis(g.x, g.Vx, m.delta[0], m.velocity[0], m.binade[0], begin, end);
    move_axis(g.y, g.Vy, m.delta[1], m.velocity[1], m.binade[1], begin, end);
    move_axis(g.z, g.Vz, m.delta[2], m.velocity[2], m.binade[2], begin, end);

    // Walls, in the model's order: x, y, z through the origin (counted), then
    // x = 300, the piston, z = 300 (not counted).  Every test sees what the
    // tests before it left; the sums are added in particle order.  A sweep
    // sees only a few hits, so they are found first in a pass that vectorises.
    alignas(16) std::uint8_t hit[kParticles + 8] = {};
    std::uint8_t any = 0;
    for (int n = begin; n < end; ++n) {
        hit[n] = (g.x[n] <= 0) | (g.y[n] <= 0) | (g.z[n] <= 0) | (g.x[n] >= kBoxExtent) |
                 (g.y[n] >= piston_at[n]) | (g.z[n] >= kBoxExtent);
        any |= hit[n];
    }
    float mtx = g.mtx, mty = g.mty, mtz = g.mtz;
    for (int n = next_marked(hit, begin, end, any); n < end; n = next_marked(hit, n + 1, end, any)) {
        if (g.x[n] <= 0) {
            g.x[n] = 0;
            g.Vx[n] = -g.Vx[n];
            mtx = static_cast<float>(static_cast<Real>(g.Vx[n]) * kMomentumFactor + mtx);
        }
        if (g.y[n] <= 0) {
            g.y[n] = 0;
            g.Vy[n] = -g.Vy[n];
            mty = static_cast<float>(static_cast<Real>(g.Vy[n]) * kMomentumFactor + mty);
        }
        if (g.z[n] <= 0) {
            g.z[n] = 0;
            g.Vz[n] = -g.Vz[n];
            mtz = static_cast<float>(static_cast<Real>(g.Vz[n]) * kMomentumFactor + mtz);
        }
        if (g.x[n] >= kBoxExtent) {
            g.x[n] = kBoxExtent;
            g.Vx[n] = -g.Vx[n];
        }
        if (g.y[n] >= piston_at[n]) {
            // The piston hands on twice its own velocity: a particle leaves
            // the descending piston 0.01 slower, the rising one 0.01 faster.
            g.y[n] = static_cast<float>(piston_at[n]);
            g.Vy[n] = static_cast<float>(-static_cast<Real>(g.Vy[n]) -
                                         static_cast<Real>(kPistonReflection) * velocity_at[n]);
        }
        if (g.z[n] >= kBoxExtent) {
            g.z[n] = kBoxExtent;
            g.Vz[n] = -g.Vz[n];
        }
    }
    g.mtx = mtx;
    g.mty = mty;
    g.mtz = mtz;
    g.tempo += end - begin;
}

}  // namespace

bool sweep(Gas& g) {
    // tempo counts one per particle step; the measurement is due in the step
    // that brings it to 200000.  It starts every sweep at a multiple of 1000,
    // so that is the last step, but any start value is honoured exactly.
    const long due = static_cast<long>(kMeasurementInterval) - g.tempo - 1;
    if (due < 0 || due >= kParticles) {
        sweep_range(g, 0, kParticles);
        return false;
    }
    const int last = static_cast<int>(due);
    sweep_range(g, 0, last + 1);
    measure(g);
    sweep_range(g, last + 1, kParticles);
    return true;
}

}  // namespace particulas
