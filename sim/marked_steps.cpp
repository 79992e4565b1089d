// The marked particles of one axis go through five stages: gathered into
// arrays, their missed moves made, their walls tested, the steps of their
// next moves learnt, and all written back.  The stages that need no order
// are loops with no branch in them, over whole 32-bit lanes with all-ones or
// all-zeros masks, so that they vectorise; the marked particles are too
// mixed (riders of the piston, binade crossings, walls) for a branch on them
// to be guessed.  Only what is rare branches: a move or a reflection the
// double does not vouch for, the wall through the origin, a piston that goes
// step by step.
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

// The marked particles of one axis, in particle order, and what their steps
// do along it.
struct Marked {
    int count = 0;
    alignas(32) std::int32_t n[kParticles];
    alignas(32) float pos[kParticles];            // as the pass left it, then after the step
    alignas(32) float vel[kParticles];            // before the step, then after it
    alignas(32) std::int32_t missed[kParticles];  // the pass did not make the move
    alignas(32) std::int32_t again[kParticles];   // ... nor could the double: Real makes it
    alignas(32) std::int32_t learn[kParticles];   // the step's result is worth learning
    alignas(32) float before[kParticles];         // the velocity a reflection started from
    alignas(32) float delta[kParticles];          // the entry a learner leaves in the cache
    alignas(32) float velocity[kParticles];
    alignas(32) std::int32_t binade[kParticles];
};

void gather(const float* pos, const float* vel, const std::uint64_t* miss, const std::uint64_t* top,
            Marked& marked) {
    int count = 0;
    for (int w = 0; w < kWords; ++w) {
        const std::uint64_t missed = miss[w];
        for (std::uint64_t left = missed | top[w]; left != 0; left &= left - 1) {
            const int lane = std::countr_zero(left);
            const int n = w * 64 + lane;
            marked.n[count] = n;
            marked.pos[count] = pos[n];
            marked.vel[count] = vel[n];
            marked.missed[count] = -static_cast<std::int32_t>((missed >> lane) & 1u);
            ++count;
        }
    }
    marked.count = count;
}

// The missed moves, in double where argument 6 vouches for them; the others
// are marked `again`.  True when some particle is marked `again` or stands
// at or below 0: only then has the wall through the origin work to do.
PARTICULAS_CLONES bool make_moves(Marked& marked) {
    const int count = marked.count;
    float* __restrict pos = marked.pos;
    const float* __restrict vel = marked.vel;
    const std::int32_t* __restrict missed = marked.missed;
    std::int32_t* __restrict again = marked.again;
    std::int32_t* __restrict learn = marked.learn;
    std::int32_t rare = 0;
    for (int i = 0; i < count; ++i) {
        std::int64_t sure;
        const float moved = move_in_double(pos[i], vel[i], sure);
        const std::int32_t made = missed[i] & static_cast<std::int32_t>(sure);
        const float after = select(made, moved, pos[i]);
        pos[i] = after;
        again[i] = missed[i] & ~made;
        learn[i] = missed[i];
        rare |= again[i] | mask32(after <= 0);
    }
    return rare != 0;
}

// Argument 5: the wall through the origin in particle order, so that `mt`
// adds in the plain step's order.  0 is in no binade: nothing is learnt
// there.
void origin_wall(Marked& marked, float& mt) {
    for (int i = 0; i < marked.count; ++i) {
        if (marked.again[i]) marked.pos[i] = extended_move(marked.pos[i], marked.vel[i]);
        if (marked.pos[i] <= 0) {
            marked.pos[i] = 0;
            marked.vel[i] = -marked.vel[i];
            mt = static_cast<float>(static_cast<Real>(marked.vel[i]) * kMomentumFactor + mt);
            marked.learn[i] = 0;
        }
    }
}

// The far wall x = 300 or z = 300, which counts nothing.  A particle leaves
// it at once: its next move is worth learning.
PARTICULAS_CLONES void far_wall(Marked& marked) {
    const int count = marked.count;
    float* __restrict pos = marked.pos;
    float* __restrict vel = marked.vel;
    std::int32_t* __restrict learn = marked.learn;
    for (int i = 0; i < count; ++i) {
        const std::int32_t hit = mask32(pos[i] >= kBoxExtent);
        pos[i] = select(hit, kBoxExtent, pos[i]);
        vel[i] = select(hit, -vel[i], vel[i]);
        learn[i] |= hit;
    }
}

// Learning pays only for a particle that leaves the piston: one slower than
// the piston moves is caught again at its next step and rides with it.  A
// guess about the future, which decides what is learnt, never a position.
inline bool leaves_piston(float vel, double Vtruvan) { return vel < kParticles * Vtruvan - 1; }

// The piston of each particle's step where the range keeps to one binade
// (argument 4): Ly = start + (k + 1) * step, the reflection in double where
// argument 6 vouches for it.  True when some reflection is not vouched for.
PARTICULAS_CLONES bool piston_wall_in_one_binade(Marked& marked, double start, double step, double Vtruvan,
                                                 int begin) {
    const int count = marked.count;
    const std::int32_t* __restrict n = marked.n;
    float* __restrict pos = marked.pos;
    float* __restrict vel = marked.vel;
    float* __restrict before = marked.before;
    std::int32_t* __restrict again = marked.again;
    std::int32_t* __restrict learn = marked.learn;
    const float rides = static_cast<float>(kParticles * Vtruvan - 1);
    std::int32_t rare = 0;
    for (int i = 0; i < count; ++i) {
        const double Ly = start + static_cast<double>(n[i] - begin + 1) * step;
        const std::int32_t hit = mask32(pos[i] >= Ly);
        std::int64_t sure;
        const float leaving = reflection_in_double(vel[i], Vtruvan, sure);
        before[i] = vel[i];
        again[i] = hit & ~static_cast<std::int32_t>(sure);
        rare |= again[i];
        pos[i] = select(hit, static_cast<float>(Ly), pos[i]);
        vel[i] = select(hit, leaving, vel[i]);
        learn[i] = (hit & mask32(leaving < rides)) | (~hit & learn[i]);
    }
    return rare != 0;
}

void piston_wall(Marked& marked, PistonPath& piston, int begin) {
    if (piston.in_one_binade()) {
        const double Vtruvan = piston.velocity();
        if (!piston_wall_in_one_binade(marked, piston.start(), piston.step(), Vtruvan, begin)) return;
        for (int i = 0; i < marked.count; ++i) {
            if (!marked.again[i]) continue;
            marked.vel[i] = extended_reflection(marked.before[i], Vtruvan);
            marked.learn[i] = mask32(leaves_piston(marked.vel[i], Vtruvan));
        }
        return;
    }
    for (int i = 0; i < marked.count; ++i) {
        double Ly, Vtruvan;
        piston.at(marked.n[i] - begin, Ly, Vtruvan);
        if (marked.pos[i] >= Ly) {
            marked.pos[i] = static_cast<float>(Ly);
            marked.vel[i] = extended_reflection(marked.vel[i], Vtruvan);
            marked.learn[i] = mask32(leaves_piston(marked.vel[i], Vtruvan));
        }
    }
}

// Argument 7: for every particle, the entry its next move would use if it
// learnt: the step RN_u(q), q = RN53(vel * 0.01), u the float spacing of the
// binade of pos, where q is clear enough of that grid's midpoints; an entry
// that matches no velocity where the binade has no step (pos not a positive
// normal float, or every move leaving it).  True when some particle's q is
// too close to a midpoint for the double to tell: those are `again`, left to
// the probes in Real.
PARTICULAS_CLONES bool learn_steps(Marked& marked) {
    const int count = marked.count;
    const float* __restrict pos = marked.pos;
    const float* __restrict vel = marked.vel;
    const std::int32_t* __restrict learn = marked.learn;
    std::int32_t* __restrict again = marked.again;
    float* __restrict delta = marked.delta;
    float* __restrict velocity = marked.velocity;
    std::int32_t* __restrict binade_of = marked.binade;
    std::int32_t close = 0;
    for (int i = 0; i < count; ++i) {
        std::int64_t has_step, clear;
        const float step = step_in_double(pos[i], vel[i], has_step, clear);
        const auto able = static_cast<std::int32_t>(has_step), sure = static_cast<std::int32_t>(clear);
        delta[i] = step;
        velocity[i] = select(able & sure, vel[i], std::numeric_limits<float>::quiet_NaN());
        binade_of[i] = static_cast<std::int32_t>(bit_cast<std::uint32_t>(pos[i]) >> 23);
        again[i] = learn[i] & able & ~sure;
        close |= again[i];
    }
    return close != 0;
}

// Argument 7, where the double cannot tell: two probes of the binade, the
// position and its neighbour of the other parity, moved in Real.  One step
// for both is the step; steps a unit apart are a halfway case, whose step is
// their mean, the odd multiple of u/2 (argument 2).
void learn_steps_in_real(Marked& marked) {
    for (int i = 0; i < marked.count; ++i) {
        if (!marked.again[i]) continue;
        const std::uint32_t b = bit_cast<std::uint32_t>(marked.pos[i]);
        const float even = bit_cast<float>(b & ~1u);
        const float odd = bit_cast<float>(b | 1u);
        const float even_moved = extended_move(even, marked.vel[i]);
        const float odd_moved = extended_move(odd, marked.vel[i]);
        const auto inside = [b](float moved) {
            const std::uint32_t m = bit_cast<std::uint32_t>(moved);
            return (m >> 23) == (b >> 23) && (m & pass_detail::kMantissa) != 0;
        };
        if (!inside(even_moved) || !inside(odd_moved)) continue;
        const float even_step = even_moved - even;  // exact: each pair lies in one binade
        const float odd_step = odd_moved - odd;
        const float u = odd - even;
        if (even_step == odd_step) {
            marked.delta[i] = even_step;
        } else if (std::fabs(even_step - odd_step) == u) {
            marked.delta[i] = (even_step + odd_step) / 2;  // exact: an odd multiple of u/2 below 2^e
        } else {
            continue;
        }
        marked.velocity[i] = marked.vel[i];
    }
}

// The steps written back, and the entries of the learners (the others keep
// theirs); the learners are listed first, without a branch.
void scatter(const Marked& marked, float* pos, float* vel, AxisCache& cache) {
    std::int32_t learners[kParticles];
    int learning = 0;
    for (int i = 0; i < marked.count; ++i) {
        const int n = marked.n[i];
        pos[n] = marked.pos[i];
        vel[n] = marked.vel[i];
        learners[learning] = i;
        learning -= marked.learn[i];
    }
    for (int j = 0; j < learning; ++j) {
        const int i = learners[j];
        const int n = marked.n[i];
        cache.delta[n] = marked.delta[i];
        cache.velocity[n] = marked.velocity[i];
        cache.binade[n] = static_cast<std::uint8_t>(marked.binade[i]);
    }
}

}  // namespace

void finish_far_axis(float* pos, float* vel, AxisCache& cache, const std::uint64_t* miss, const std::uint64_t* top,
                     float& mt) {
    Marked marked;
    gather(pos, vel, miss, top, marked);
    if (make_moves(marked)) origin_wall(marked, mt);
    far_wall(marked);
    if (learn_steps(marked)) learn_steps_in_real(marked);
    scatter(marked, pos, vel, cache);
}

void finish_piston_axis(float* pos, float* vel, AxisCache& cache, const std::uint64_t* miss,
                        const std::uint64_t* top, float& mt, PistonPath& piston, int begin) {
    Marked marked;
    gather(pos, vel, miss, top, marked);
    if (make_moves(marked)) origin_wall(marked, mt);
    piston_wall(marked, piston, begin);
    if (learn_steps(marked)) learn_steps_in_real(marked);
    scatter(marked, pos, vel, cache);
}

}  // namespace particulas
