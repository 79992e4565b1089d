// The marked coordinates go through four stages: listed, axis by axis in
// particle order, and gathered; their steps made in one loop with no branch
// in it; in particle order, the sums of the wall through the origin added
// and the rare steps made again one by one; and all written back.  The loop
// computes every outcome (the move, each wall, the step of the next move)
// and keeps the right one with selects on all-ones or all-zeros 32- and
// 64-bit lanes, so that it vectorises: the marked coordinates are too mixed
// (riders of the piston, binade crossings, walls) for a branch on their
// kind to be guessed.  A coordinate is rare, and made again on its own,
// where the double does not vouch for its move, its reflection or its next
// step; along y, every one of a range where the piston goes step by step.
#include "sim/marked_steps.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/bit_cast.h"
#include "sim/double_moves.h"
#include "sim/sweep_pass.h"

namespace particulas {

namespace {

#if defined(__x86_64__)
// The loops that vectorise, once for AVX2 and once for any x86-64, chosen
// when the program starts.
#define PARTICULAS_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PARTICULAS_CLONES
#endif

inline std::int32_t mask32(bool c) { return -static_cast<std::int32_t>(c); }
inline float select(std::int32_t mask, float yes, float no) {
    return bit_cast<float>((bit_cast<std::int32_t>(yes) & mask) | (bit_cast<std::int32_t>(no) & ~mask));
}
inline float negated(float f) { return bit_cast<float>(bit_cast<std::uint32_t>(f) ^ 0x80000000u); }

inline double select(std::int64_t mask, double yes, double no) {
    return bit_cast<double>((bit_cast<std::int64_t>(yes) & mask) | (bit_cast<std::int64_t>(no) & ~mask));
}

constexpr int kMost = 3 * kParticles;
static_assert((kWords & (kWords - 1)) == 0, "a word's index is kept in range by a mask");

// The marked coordinates, x's, then y's, then z's, each in particle order,
// as the pass left them and after their steps.
struct Marked {
    int count = 0;
    int first[4] = {};  // axis a's are [first[a], first[a + 1])
    alignas(32) std::int32_t n[kMost];
    alignas(32) std::int32_t piston[kMost];  // all ones along y
    alignas(32) float pos0[kMost];
    alignas(32) float vel0[kMost];
    alignas(32) float pos[kMost];
    alignas(32) float vel[kMost];
    alignas(32) float delta[kMost];          // the step of the next move, or NaN
    alignas(32) std::int32_t rare[kMost];    // to be made again on its own
    alignas(32) std::int32_t origin[kMost];  // met the wall through the origin: its sum to add
};

// The coordinates whose bit is set, in order, with their values.  One
// coordinate an iteration and no branch but the loop's: where the word in
// hand is used up, the next one that has a bit comes from `summary`, a bit
// per word, with masks in place of a test.
void gather(const Gas& gas, const PassMarks& marks, Marked& marked) {
    const float* const pos[3] = {gas.x, gas.y, gas.z};
    const float* const vel[3] = {gas.Vx, gas.Vy, gas.Vz};
    int count = 0;
    for (int a = 0; a < 3; ++a) {
        marked.first[a] = count;
        // The marked: the coordinates the pass did not move.
        std::uint64_t words[kWords];
        std::uint64_t summary = 0;
        for (int w = 0; w < kWords; ++w) {
            words[w] = ~marks.moved[a][w];
            summary |= std::uint64_t{words[w] != 0} << w;
        }
        const std::int32_t on_piston = -static_cast<std::int32_t>(a == 1);
        std::uint64_t left = 0;
        std::int32_t base = 0;
        while ((summary | left) != 0) {
            const std::uint64_t refill = 0 - std::uint64_t{left == 0};
            const int w = std::countr_zero(summary) & (kWords - 1);
            left = (words[w] & refill) | (left & ~refill);
            base = ((w * 64) & static_cast<std::int32_t>(refill)) | (base & ~static_cast<std::int32_t>(refill));
            summary ^= summary & (0 - summary) & refill;
            const int n = base + std::countr_zero(left);
            left &= left - 1;
            marked.n[count] = n;
            marked.piston[count] = on_piston;
            marked.pos0[count] = pos[a][n];
            marked.vel0[count] = vel[a][n];
            ++count;
        }
    }
    marked.first[3] = count;
    marked.count = count;
}

// The steps written back, and the steps of the next moves, learnt or
// unknown.
void scatter(const Marked& marked, Gas& gas, SweepCache& cache) {
    float* const pos[3] = {gas.x, gas.y, gas.z};
    float* const vel[3] = {gas.Vx, gas.Vy, gas.Vz};
    for (int a = 0; a < 3; ++a) {
        float* const p = pos[a];
        float* const v = vel[a];
        float* const steps = cache.axis[a].delta;
        for (int i = marked.first[a]; i < marked.first[a + 1]; ++i) {
            const int n = marked.n[i];
            p[n] = marked.pos[i];
            v[n] = marked.vel[i];
            steps[n] = marked.delta[i];
        }
    }
}

// Argument 7: the step of a next move from `pos` at `vel`: RN_u(q), q =
// RN53(vel * 0.01), where q is clear enough of the u grid's midpoints, else
// NaN, unknown.  `able` says whether the binade has a step at all (pos a
// positive normal float, some moves staying in the binade), `sure` whether
// the double could tell it.
inline float step_known_in_double(float pos, float vel, std::int32_t& able, std::int32_t& sure) {
    std::int64_t has_step, clear;
    const float delta = step_in_double(pos, vel, has_step, clear);
    able = static_cast<std::int32_t>(has_step);
    sure = static_cast<std::int32_t>(clear);
    return select(able & sure, delta, std::numeric_limits<float>::quiet_NaN());
}

// Argument 7, where the double cannot tell: two probes of the binade, the
// position and its neighbour of the other parity, moved in Real.  One step
// for both is the step; steps a unit apart are a halfway case, whose step is
// their mean, the odd multiple of u/2 (argument 2).  Where neither, `delta`
// stays unknown.
void step_in_real(float pos, float vel, float& delta) {
    const std::uint32_t b = bit_cast<std::uint32_t>(pos);
    const float even = bit_cast<float>(b & ~1u);
    const float odd = bit_cast<float>(b | 1u);
    const float even_moved = extended_move(even, vel);
    const float odd_moved = extended_move(odd, vel);
    const auto inside = [b](float to) {
        const std::uint32_t m = bit_cast<std::uint32_t>(to);
        return (m >> 23) == (b >> 23) && (m & pass_detail::kMantissa) != 0;
    };
    if (!inside(even_moved) || !inside(odd_moved)) return;
    const float even_step = even_moved - even;  // exact: each pair lies in one binade
    const float odd_step = odd_moved - odd;
    const float u = odd - even;
    if (even_step == odd_step) {
        delta = even_step;
    } else if (std::fabs(even_step - odd_step) == u) {
        delta = (even_step + odd_step) / 2;  // exact: an odd multiple of u/2 below 2^e
    }
}

// The probes in Real pay only for a particle that leaves the piston: one
// slower than the piston moves is caught again at its next step and rides
// with it.  A guess about the future, which decides what is learnt, never a
// position.
inline bool leaves_piston(float vel, double Vtruvan) { return vel < kParticles * Vtruvan - 1; }

// Every marked coordinate's step without a branch, the piston's at
// Ly = start + (k + 1) * step for step k of the range (argument 4): the
// move and the reflection in double (argument 6), the wall through the
// origin but for its sum, which must add in particle order (argument 5),
// the far wall, the next step (argument 7).  True when some coordinate is rare
// or met the origin; `stepwise` makes every one along y rare.
PARTICULAS_CLONES bool make_steps(Marked& marked, double start, double step, double Vtruvan, int begin,
                                  bool stepwise) {
    const int count = marked.count;
    const std::int32_t* __restrict n = marked.n;
    const std::int32_t* __restrict piston = marked.piston;
    const float* __restrict pos0 = marked.pos0;
    const float* __restrict vel0 = marked.vel0;
    float* __restrict pos = marked.pos;
    float* __restrict vel = marked.vel;
    float* __restrict delta = marked.delta;
    std::int32_t* __restrict rare = marked.rare;
    std::int32_t* __restrict origin = marked.origin;
    const float rides = static_cast<float>(kParticles * Vtruvan - 1);
    const std::int32_t all_rare = mask32(stepwise);
    std::int32_t any = 0;
    for (int i = 0; i < count; ++i) {
        const std::int32_t on_piston = piston[i];
        std::int64_t sure;
        float p = move_in_double(pos0[i], vel0[i], sure);
        std::int32_t odd = ~static_cast<std::int32_t>(sure) | (on_piston & all_rare);
        // At 0 neither the far wall nor the piston (above 20) can be met.
        const std::int32_t at_origin = mask32(p <= 0);
        p = select(at_origin, 0.0f, p);
        const float v0 = select(at_origin, negated(vel0[i]), vel0[i]);
        const double Ly = start + static_cast<double>(n[i] - begin + 1) * step;
        const double wall = select(static_cast<std::int64_t>(on_piston), Ly, static_cast<double>(kBoxExtent));
        const std::int32_t hit = mask32(p >= wall);
        std::int64_t reflected;
        const float leaving = reflection_in_double(vel0[i], Vtruvan, reflected);
        const std::int32_t met = hit & on_piston;
        odd |= met & ~static_cast<std::int32_t>(reflected);
        p = select(hit, static_cast<float>(wall), p);
        const float v = select(hit, select(on_piston, leaving, negated(v0)), v0);
        pos[i] = p;
        vel[i] = v;
        const std::int32_t probe = ~met | mask32(leaving < rides);
        std::int32_t able, clear;
        delta[i] = step_known_in_double(p, v, able, clear);
        rare[i] = odd | (probe & able & ~clear);
        origin[i] = at_origin;
        any |= rare[i] | at_origin;
    }
    return any != 0;
}

// Coordinate i's step on its own: the move in double where argument 6
// vouches for it, else in Real; the wall through the origin (argument 5),
// counted in `mt`; the far wall or the piston at `Ly`; the next step, in Real
// where the double cannot tell.  The callers go in particle order, so that
// `mt` adds in the plain step's order.
void step_one(Marked& marked, int i, float& mt, double Ly, double Vtruvan) {
    float p = marked.pos0[i], v = marked.vel0[i];
    std::int64_t sure;
    p = move_in_double(p, v, sure);
    if (!sure) p = extended_move(marked.pos0[i], v);
    if (p <= 0) {
        p = 0;
        v = negated(v);
        mt = static_cast<float>(static_cast<Real>(v) * kMomentumFactor + mt);
    }
    std::int32_t probe = -1;
    if (marked.piston[i]) {
        if (p >= Ly) {
            p = static_cast<float>(Ly);
            v = extended_reflection(v, Vtruvan);
            probe = mask32(leaves_piston(v, Vtruvan));
        }
    } else if (p >= kBoxExtent) {
        p = kBoxExtent;
        v = negated(v);
    }
    marked.pos[i] = p;
    marked.vel[i] = v;
    std::int32_t able, sure_step;
    marked.delta[i] = step_known_in_double(p, v, able, sure_step);
    if (probe & able & ~sure_step) step_in_real(p, v, marked.delta[i]);
}

}  // namespace

void finish_marked(Gas& gas, SweepCache& cache, const PassMarks& marks, PistonPath& piston, int begin) {
    Marked marked;
    gather(gas, marks, marked);
    const bool stepwise = !piston.in_one_binade();
    const double start = piston.start(), step = piston.step();
    if (make_steps(marked, start, step, piston.velocity(), begin, stepwise)) {
        float* const mt[3] = {&gas.mtx, &gas.mty, &gas.mtz};
        for (int a = 0; a < 3; ++a) {
            for (int i = marked.first[a]; i < marked.first[a + 1]; ++i) {
                if (!marked.rare[i]) {
                    // The wall through the origin, made but for its sum.
                    if (marked.origin[i]) {
                        *mt[a] = static_cast<float>(static_cast<Real>(marked.vel[i]) * kMomentumFactor + *mt[a]);
                    }
                    continue;
                }
                double Ly = start + static_cast<double>(marked.n[i] - begin + 1) * step;
                double Vtruvan = piston.velocity();
                // Step by step: the piston of each step as the moves come,
                // one by one, for every y of the range in order.
                if (a == 1 && stepwise) piston.at(marked.n[i] - begin, Ly, Vtruvan);
                step_one(marked, i, *mt[a], Ly, Vtruvan);
            }
        }
    }
    scatter(marked, gas, cache);
}

}  // namespace particulas
