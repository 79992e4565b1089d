// The marked coordinates go through five stages.  The riders of the piston
// first, each with one check and the piston's position (argument 8); then
// the rest listed, axis by axis in particle order, and gathered; their steps
// made with no branch, in one loop for the far walls' axes and one for y;
// in particle order, the sums of the wall through the origin added and the
// rare steps made again one by one; and all written back, the new riders
// listed.  The loops compute every outcome (the move, each wall, the step of
// the next move) and keep the right one with selects on all-ones or
// all-zeros 64-bit lanes, every value a double, so that they vectorise with
// one width throughout: the marked coordinates are too mixed (binade
// crossings, walls, the piston) for a branch on their kind to be guessed.
// A coordinate is rare, and made again on its own, where the double does
// not vouch for its move, its reflection or its next step; along y, every
// one of a range where the piston goes step by step.  A range goes chunk by
// chunk (kChunk, 2-sim/fast/sweep_cache.h), and the chunks in particle
// order, so that each axis's sums still add in particle order and the
// piston's steps are asked for in order.
#include "2-sim/fast/marked_steps.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "1-num/bit_cast.h"
#include "2-sim/fast/double_moves.h"
#include "2-sim/fast/sweep_cache.h"
#include "2-sim/fast/sweep_pass.h"

namespace particulas {

namespace {

#if defined(__x86_64__)
// The loops that vectorise, once for AVX2 and once for any x86-64, chosen
// when the program starts.
#define PARTICULAS_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define PARTICULAS_CLONES
#endif

using pass_detail::bits;

inline float negated(float f) { return bit_cast<float>(bit_cast<std::uint32_t>(f) ^ 0x80000000u); }

constexpr double kUnknown = std::numeric_limits<double>::quiet_NaN();
constexpr int kLanes = 4;
// Each axis's list starts on a multiple of four, and the last is followed
// by three more.
constexpr int kMost = 3 * (kChunk + kLanes);
// The words of the marks a chunk's bits lie in: one more than a whole
// chunk's where it does not start on a word.
constexpr int kChunkWords = kChunk / 64 + 1;

// What a step found, bits of MarkedLists::flags.
constexpr std::int64_t kRare = 1;    // to be made again on its own
constexpr std::int64_t kOrigin = 2;  // met the wall through the origin: its sum to add
constexpr std::int64_t kMet = 4;     // met the piston

}  // namespace

// The marked coordinates of a chunk, x's, then z's, then y's (the axes of
// the far walls together), each in particle order, as the pass left them
// (floats held in doubles, as the steps take them) and after their steps.
// Axis a's are [first[a], end[a]); after each axis's, a few entries that
// stand still at 1 fill its last group of four, their steps made and never
// used; all end at `last`.  The cache holds one, for every chunk in turn.
struct MarkedLists {
    int first[3] = {};
    int end[3] = {};
    int last = 0;
    std::int64_t any[3] = {};  // the or of axis a's flags
    alignas(32) std::int32_t n[kMost];
    alignas(32) double pos0[kMost];
    alignas(32) double vel0[kMost];
    alignas(32) float pos[kMost];
    alignas(32) float vel[kMost];
    alignas(32) float delta[kMost];  // the step of the next move, or NaN
    alignas(32) std::int64_t flags[kMost];
    int listed[kChunk];  // one axis's, with something to do in order
};

void MarkedListsFree::operator()(MarkedLists* lists) const { delete lists; }

namespace {

using Marked = MarkedLists;

// The coordinates of [from, to) whose bit is clear, in order, with their
// values, one an iteration: the words that have a bit are listed first,
// and where the word in hand is used up the next one comes from that list.
// That test is a branch, and cheaper than a select: a select would chain
// every iteration to the loads of the one before.  The marks' bits outside
// [from, to) in its words are set (PassMarks::ready).
void gather(const Gas& gas, const PassMarks& marks, int from, int to, Marked& marked) {
    const float* const pos[3] = {gas.x, gas.y, gas.z};
    const float* const vel[3] = {gas.Vx, gas.Vy, gas.Vz};
    const int w0 = from / 64, words_count = (to + 63) / 64 - w0;
    int count = 0;
    for (const int a : {0, 2, 1}) {
        marked.first[a] = count;
        // The marked: the coordinates the pass did not move, the words that
        // have one listed with the first particle each stands for.
        std::uint64_t words[kChunkWords];
        int bases[kChunkWords];
        int listed = 0;
        const std::uint64_t* const moved = marks.moved[a].data() + w0;
#pragma GCC unroll 4
        for (int w = 0; w < words_count; ++w) {
            words[listed] = ~moved[w];
            bases[listed] = (w0 + w) * 64;
            listed += static_cast<int>(words[listed] != 0);
        }
        int at = 0;
        int base = bases[0];
        std::uint64_t left = listed > 0 ? words[0] : 0;
        while (left != 0) {
            const int n = base + std::countr_zero(left);
            left &= left - 1;
            marked.n[count] = n;
            marked.pos0[count] = pos[a][n];
            marked.vel0[count] = vel[a][n];
            ++count;
            const bool next = left == 0 && at + 1 < listed;
            at += static_cast<int>(next);
            left = next ? words[at] : left;
            base = bases[at];
        }
        marked.end[a] = count;
        // Three to fill the group, written whether or not it needs them.
        for (int pad = count; pad < count + kLanes - 1; ++pad) {
            marked.n[pad] = from;
            marked.pos0[pad] = 1;
            marked.vel0[pad] = 0;
        }
        count = (count + kLanes - 1) / kLanes * kLanes;
    }
    marked.last = count;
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
        for (int i = marked.first[a]; i < marked.end[a]; ++i) {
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
inline double step_known_in_double(double pos, double vel, std::int64_t& able, std::int64_t& sure) {
    const double delta = lanes::step(pos, vel, able, sure);
    return lanes::select(able & sure, delta, kUnknown);
}

// Argument 7, where the double cannot tell: two probes of the binade, the
// position and its neighbour of the other parity, moved in Real.  One step
// for both is the step; steps a unit apart are a halfway case, whose step is
// their mean, the odd multiple of u/2 (argument 2).  Where neither, `delta`
// stays unknown.
void step_in_real(float pos, float vel, double& delta) {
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
// slower than the piston moves (u = N Vtruvan, as the particles see it) is
// caught again at its next step and rides with it.  A guess about the
// future, which decides what is learnt, never a position.
inline double rides_below(int particles, double Vtruvan) { return particles * Vtruvan - 1; }

// The steps of the marked coordinates [from, to) of one axis, four at a
// time, along the far wall or, with kPiston, along y: the move and the
// reflection in double (argument 6; the elastic piston's reflection is
// always made again in Real), the wall through the origin but for its sum,
// which must add in particle order (argument 5), the far wall or the
// piston, the next step (argument 7).  Gives the or of every flag it set.
// The wall through the origin and the piston both met in one step (a
// piston at or below 0) is no case here: the piston is then below 20, its
// range goes step by step, and every y is rare.
template <bool kPiston>
[[gnu::always_inline]] inline std::int64_t axis_steps(Marked& marked, int from, int to, const PistonSteps& piston) {
    using lanes::Doubles;
    using lanes::Masks;
    const double rides = piston.rides;
    const std::int64_t all_rare = mask64(kPiston && piston.stepwise);
    const std::int64_t not_truvan = mask64(piston.rule != PistonRule::truvan);
    const double first_step = 1 - piston.begin;
    Masks any{};
    for (int i = from; i < to; i += kLanes) {
        const Doubles vel0 = lanes::load(marked.vel0 + i);
        Masks sure;
        Doubles p = lanes::move(lanes::load(marked.pos0 + i), vel0, sure);
        Masks rare = ~sure;
        const Masks at_origin = p <= 0;
        p = select(at_origin, Doubles{}, p);
        Doubles v = select(at_origin, -vel0, vel0);
        Masks met{}, probe = ~Masks{};
        if constexpr (kPiston) {
            const Doubles Ly = piston.start + (lanes::load_as_doubles(marked.n + i) + first_step) * piston.step;
            met = p >= Ly;
            Masks reflected;
            const Doubles leaving = lanes::reflection(v, piston.Vtruvan, reflected);
            rare = rare | (met & ~reflected) | (met & not_truvan) | all_rare;
            p = select(met, lanes::rounded_to_float(Ly), p);
            v = select(met, leaving, v);
            probe = ~met | (leaving < rides);
        } else {
            const Masks hit = p >= kBoxExtent;
            p = select(hit, Doubles{} + kBoxExtent, p);
            v = select(hit, -v, v);
        }
        lanes::store(marked.pos + i, p);  // exact: floats
        lanes::store(marked.vel + i, v);
        Masks able, clear;
        const Doubles t = lanes::step(p, v, able, clear);
        lanes::store(marked.delta + i, select(able & clear, t, Doubles{} + kUnknown));
        rare = rare | (probe & able & ~clear);
        const Masks flags = (rare & kRare) | (at_origin & kOrigin) | (met & kMet);
        lanes::store(marked.flags + i, flags);
        any = any | flags;
    }
    return lanes::any_of(any);
}

// Every marked coordinate's step without a branch, x's and z's in one loop,
// and per axis the or of the flags set (x's and z's together).
PARTICULAS_CLONES void make_steps(Marked& marked, const PistonSteps& piston) {
    marked.any[0] = marked.any[2] = axis_steps<false>(marked, marked.first[0], marked.first[1], piston);
    marked.any[1] = axis_steps<true>(marked, marked.first[1], marked.last, piston);
}

// The piston's reflection of `vel` at the piston velocity Vtruvan, by the
// gas's rule, as the plain step's piston_reflection: the truvan piston's in
// double where argument 6 vouches for it, every other in Real.  The one
// reflection of the exact steps and the riders alike.
float reflection(float vel, const PistonSteps& piston, double Vtruvan) {
    if (piston.rule == PistonRule::truvan) {
        std::int64_t sure;
        const float leaving = reflection_in_double(vel, Vtruvan, sure);
        if (sure) return leaving;
    }
    return extended_reflection(vel, piston.rule, piston.particles, Vtruvan);
}

// Coordinate i's step on its own: the move in double where argument 6
// vouches for it, else in Real; the wall through the origin (argument 5),
// counted in `mt` and `hits`; the far wall or the piston at `Ly`, in this
// order, as the plain step's; the next step, in Real where the double
// cannot tell.  The callers go in particle order, so that `mt` adds in the
// plain step's order.
void step_one(Marked& marked, int i, bool on_piston, float& mt, std::int64_t& hits, double Ly, double Vtruvan,
              const PistonSteps& piston) {
    const auto pos0 = static_cast<float>(marked.pos0[i]);
    float v = static_cast<float>(marked.vel0[i]);
    std::int64_t sure;
    float p = move_in_double(pos0, v, sure);
    if (!sure) p = extended_move(pos0, v);
    if (p <= 0) {
        p = 0;
        v = negated(v);
        mt = static_cast<float>(static_cast<Real>(v) * kMomentumFactor + mt);
        ++hits;
    }
    bool probe = true, met = false;
    if (on_piston) {
        if (p >= Ly) {
            p = static_cast<float>(Ly);
            v = reflection(v, piston, Vtruvan);
            probe = v < rides_below(piston.particles, Vtruvan);
            met = true;
        }
    } else if (p >= kBoxExtent) {
        p = kBoxExtent;
        v = negated(v);
    }
    marked.pos[i] = p;
    marked.vel[i] = v;
    std::int64_t able, sure_step;
    double delta = step_known_in_double(p, v, able, sure_step);
    if (probe && able && !sure_step) step_in_real(p, v, delta);
    marked.delta[i] = static_cast<float>(delta);
    marked.flags[i] = met ? kMet | kRare : kRare;
}

// In particle order, axis by axis: the sums of the wall through the origin
// of the steps made in the loop, and the rare steps made again one by one;
// step by step, the piston of each step as the moves come, for every y of
// the range in order.  The coordinates with something to do are listed
// first, without a branch, so that the one branch left is on the rare.
void finish_in_order(Gas& gas, Marked& marked, PistonPath& piston, const PistonSteps& steps) {
    float* const mt[3] = {&gas.mtx, &gas.mty, &gas.mtz};
    std::int64_t* const hits[3] = {&gas.hitx, &gas.hity, &gas.hitz};
    for (int a = 0; a < 3; ++a) {
        if ((marked.any[a] & (kRare | kOrigin)) == 0) continue;
        int* const listed = marked.listed;
        int count = 0;
        for (int i = marked.first[a]; i < marked.end[a]; ++i) {
            listed[count] = i;
            count += static_cast<int>((marked.flags[i] & (kRare | kOrigin)) != 0);
        }
        for (int k = 0; k < count; ++k) {
            const int i = listed[k];
            if ((marked.flags[i] & kRare) == 0) {
                // The wall through the origin, made but for its sum.
                *mt[a] = static_cast<float>(static_cast<Real>(marked.vel[i]) * kMomentumFactor + *mt[a]);
                ++*hits[a];
                continue;
            }
            double Ly = steps.start + static_cast<double>(marked.n[i] - steps.begin + 1) * steps.step;
            double Vtruvan = steps.Vtruvan;
            if (a == 1 && steps.stepwise) piston.at(marked.n[i] - steps.begin, Ly, Vtruvan);
            step_one(marked, i, a == 1, *mt[a], *hits[a], Ly, Vtruvan, steps);
        }
    }
}

// The binade of a float: its sign and exponent bits.
inline std::uint32_t binade_of(float f) { return bits(f) >> 23; }

// Argument 8: the riders of the chunk [from, to), each one check and its
// step: the learnt step of its y holds and reaches the piston, whose
// reflection gives the partner.  Every other rider of the chunk is
// dropped, and left marked for the steps above; so is a record forgotten
// since it was made; the records of another range's particles in the
// chunk stay.  The list serves the range (start_range).
void ride(Gas& gas, SweepCache& cache, const PistonSteps& steps, int from, int to) {
    Riders& riders = cache.riders;
    // The edges of the riders' binade, where every rider's y is: a move by
    // its learnt step stays strictly between them (argument 2).
    const float bottom = bit_cast<float>(riders.binade << 23), top = 2 * bottom;
    float* __restrict const y = gas.y;
    float* __restrict const Vy = gas.Vy;
    std::uint64_t* __restrict const moved = cache.marks.moved[1].data();
    std::uint64_t* __restrict const listed = riders.listed.data();
    std::int32_t& in_chunk = riders.in_chunk[static_cast<std::size_t>(from / kChunk)];
    Rider* __restrict const list = riders.records.data() + static_cast<std::ptrdiff_t>(from / kChunk) * kChunk;
    const int held = in_chunk;
    std::int64_t dropped = 0;
    int kept = 0;
    for (int j = 0; j < held; ++j) {
        const Rider rider = list[j];
        const int n = rider.n;
        if (n < from || n >= to) {  // another range's
            list[kept++] = rider;
            continue;
        }
        const auto w = static_cast<std::size_t>(n) / 64;
        const std::uint64_t bit = std::uint64_t{1} << (n % 64);
        if ((listed[w] & bit) == 0) continue;  // forgotten
        const float moved_to = y[n] + rider.step;
        const double Ly = steps.start + static_cast<double>(n - steps.begin + 1) * steps.step;
        if (!(moved_to > bottom && moved_to < top && moved_to >= Ly)) {
            listed[w] &= ~bit;
            ++dropped;
            continue;
        }
        y[n] = static_cast<float>(Ly);
        const float left_with = Vy[n];
        Vy[n] = rider.partner;
        // Its partner now the velocity it had, the steps swapped with them.
        list[kept++] = Rider{n, rider.partner_step, left_with, rider.step};
        moved[w] |= bit;
    }
    riders.count -= dropped;
    riders.held -= held - kept;
    in_chunk = kept;
}

// Argument 8: the y's of the chunk that met the piston and, by a guess, will
// meet it again at their next step: slower than the piston descends.
// Listed where the reflection of the partner gives the velocity back (no
// velocity is known that fails it, but the argument does not rest on that)
// and both steps are known (an unknown one would only drop the rider where
// it is used), in the binade the list is for.
void admit_riders(const Marked& marked, SweepCache& cache, const PistonSteps& steps) {
    if (!steps.riders || (marked.any[1] & kMet) == 0) return;
    Riders& riders = cache.riders;
    const double caught = 0.998 * steps.particles * steps.Vtruvan;
    for (int i = marked.first[1]; i < marked.end[1]; ++i) {
        if ((marked.flags[i] & (kMet | kRare)) != kMet) continue;
        const float vel = marked.vel[i];
        if (!(vel > caught) || std::isnan(marked.delta[i]) || binade_of(marked.pos[i]) != riders.binade) continue;
        const float partner = reflection(vel, steps, steps.Vtruvan);
        if (bits(reflection(partner, steps, steps.Vtruvan)) != bits(vel)) continue;
        std::int64_t able, sure;
        const double partner_step = step_known_in_double(marked.pos[i], partner, able, sure);
        if (std::isnan(partner_step)) continue;
        const int n = marked.n[i];
        riders.listed[static_cast<std::size_t>(n) / 64] |= std::uint64_t{1} << (n % 64);
        const auto chunk = static_cast<std::size_t>(n / kChunk);
        riders.records[chunk * kChunk + static_cast<std::size_t>(riders.in_chunk[chunk]++)] =
            Rider{n, marked.delta[i], partner, static_cast<float>(partner_step)};
        ++riders.count;
        ++riders.held;
        cache.axis[1].delta[n] = std::numeric_limits<float>::quiet_NaN();
    }
}

}  // namespace

PistonSteps start_range(const Gas& gas, SweepCache& cache, const PistonPath& piston, int begin, int end) {
    const int particles = particle_count(gas);
    const double Vtruvan = piston.velocity();
    PistonSteps steps{piston.start(), piston.step(), Vtruvan,  begin, !piston.in_one_binade(), gas.piston,
                      particles,      rides_below(particles, Vtruvan), false};
    // Argument 8: the riders' binade is that of the piston's first and last
    // positions as floats, and so of every one between.
    const std::uint32_t binade = binade_of(static_cast<float>(steps.start + steps.step));
    steps.riders = piston.in_one_binade() &&
                   binade_of(static_cast<float>(steps.start + (end - begin) * steps.step)) == binade;
    Riders& riders = cache.riders;
    const bool same = riders.piston == steps.rule && bit_cast<std::uint64_t>(riders.Vtruvan) ==
                                                          bit_cast<std::uint64_t>(Vtruvan) &&
                      riders.binade == binade;
    if (riders.held > 0 && !(steps.riders && same)) drop_riders(riders);
    if (steps.riders) {
        riders.piston = steps.rule;
        riders.Vtruvan = Vtruvan;
        riders.binade = binade;
    }
    return steps;
}

void finish_marked(Gas& gas, SweepCache& cache, PistonPath& piston, const PistonSteps& steps, int from, int to) {
    if (cache.riders.in_chunk[static_cast<std::size_t>(from / kChunk)] > 0) ride(gas, cache, steps, from, to);
    if (!cache.marked) cache.marked.reset(new MarkedLists);
    Marked& marked = *cache.marked;
    gather(gas, cache.marks, from, to, marked);
    make_steps(marked, steps);
    finish_in_order(gas, marked, piston, steps);
    scatter(marked, gas, cache);
    admit_riders(marked, cache, steps);
}

}  // namespace particulas
