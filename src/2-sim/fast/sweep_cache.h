// What the fast sweep (2-sim/fast/fast_sweep.h) keeps between sweeps and
// works in: the steps it has learnt, the particles riding the piston, and
// its working memory, all on the heap and sized by the gas's N at its first
// sweep, then never again while N stays: the memory of a run is linear in N
// and flat.  And the rule that keeps what it learnt true, with the two ways
// to forget.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "2-sim/gas.h"
#include "2-sim/particle_array.h"

namespace particulas {

// The sweep takes a range of particle steps in chunks of at most this many
// particles, each chunk through the vector pass and then the exact step,
// so that the exact step finds the chunk's particles still in the
// processor's caches, whatever N is.  A multiple of 64: chunks start on a
// word of the marks.
inline constexpr int kChunk = 2048;

// What the fast sweep has learnt about each particle's moves: per axis and
// particle, the float its next move adds, learnt for the velocity and the
// binade of the position the coordinate has, or NaN where nothing is known
// ("unknown").  It belongs to the sweep, not to the state, and stays true
// because only the sweep moves the particles: every coordinate that changes
// binade or velocity leaves the vector pass for the exact step
// (2-sim/fast/marked_steps.h), which learns its next step anew.  The pass
// reads nothing but the positions and these steps, 24 bytes a particle.
// Aligned and padded as the gas's arrays are (2-sim/particle_array.h), for
// the same reason.
struct AxisCache {
    ParticleArray delta;  // what the next move adds; NaN: unknown
};

// The particles riding the descending piston (argument 8 of fast_sweep.cpp):
// those whose y the piston met in a sweep and will, by a guess, meet again
// in the next.  Bit n of `listed` is set while particle n rides.  Each
// chunk c of the sweep keeps its riders' records at [c kChunk, c kChunk +
// in_chunk[c]) of `records`, in no order: rider n, whose Vy the next
// reflection turns into `partner` and the one after that back into the Vy
// it has, with `step` and `partner_step` the steps of the two in the
// binade `binade` (the sign and exponent bits of a float), where every
// rider's y is.  A record whose bit is clear was forgotten (forget_particle)
// and is dropped where its chunk is next ridden.  While a particle rides,
// its y's step in AxisCache is unknown (NaN), so that the pass leaves its y
// alone.  Only a guess decides who is listed; every use is checked, and a
// rider whose check fails is dropped and stepped as any other.
struct Rider {
    std::int32_t n;
    float step, partner, partner_step;
};
struct Riders {
    std::vector<std::uint64_t> listed;
    std::vector<Rider> records;
    std::vector<std::int32_t> in_chunk;
    std::int64_t count = 0;  // bits set in `listed`
    std::int64_t held = 0;   // records in all chunks, forgotten ones too
    // What every listed partner and step was made for: the piston's rule
    // and velocity, and the riders' binade.
    PistonRule piston = PistonRule::truvan;
    double Vtruvan = 0;
    std::uint32_t binade = 0;
};

// What the pass leaves to the exact step: bit n of moved[a] (axis a = 0,
// 1, 2: x, y, z) is clear where the pass left coordinate a of particle n
// where it was, marked, because its learnt step does not hold for its move
// (or is unknown), or because the move would take it to or above 300 (x, z)
// or the piston's threshold (y); it is set where the pass moved it, and
// outside the range.  A move the pass makes lands inside a binade of
// positive floats, so at or below 0 it cannot be: an axis it moved is done,
// since no test of the plain step changes it.  (Set bits for the moves make
// the AVX2 pass's compare masks the marks as they come.)
struct PassMarks {
    PassMarks() = default;
    // For N particles, every bit set.
    explicit PassMarks(int particles);
    // The words that hold particles [begin, end) all ones, as a pass needs
    // them.
    void ready(int begin, int end) {
        if (end <= begin) return;
        const std::size_t first = static_cast<std::size_t>(begin) / 64, last = (static_cast<std::size_t>(end) - 1) / 64;
        for (auto& axis : moved) {
            for (std::size_t w = first; w <= last; ++w) axis[w] = ~std::uint64_t{0};
        }
    }
    std::vector<std::uint64_t> moved[3];
};

// The exact step's lists of the coordinates one chunk's pass left
// (2-sim/fast/marked_steps.cpp, which alone knows them).
struct MarkedLists;
struct MarkedListsFree {
    void operator()(MarkedLists* lists) const;
};

struct SweepCache {
    int particles = 0;  // the N it is sized for; 0 before its first sweep
    AxisCache axis[3];
    Riders riders;
    PassMarks marks;
    std::unique_ptr<MarkedLists, MarkedListsFree> marked;
#if defined(PARTICULAS_CHECK_STEPS)
    // The particles as the last sweep left them (x, y, z, Vx, Vy, Vz), and
    // those forgotten one by one since, to check the rule.
    ParticleArray left[6];
    std::vector<bool> forgotten;
    bool sealed = false;  // `left` holds them
#endif
};

// The rule that keeps the cache from giving a wrong step: whatever writes a
// particle's position or velocity between two sweeps (a test, init_gas on a
// gas that has been swept, another gas altogether, heating and cooling,
// collisions) makes the cache forget that particle's steps, all of them at
// once with forget_steps, or one by one with forget_particle for the
// particles it changed.  The keys write none: `I` turns the piston, which
// the sweep reads afresh every time.  A build with PARTICULAS_CHECK_STEPS
// (the sanitizer stage) checks the rule at every sweep, and stops with a
// message where it was broken.

// Every step unknown, as a new cache: the next sweep learns them all again.
void forget_steps(SweepCache& cache);

// Particle n's steps unknown, and n no longer a rider: the next sweep
// learns its three steps anew.  Before or after writing n, but before the
// next sweep; n outside the cache's N (a cache not yet swept) is nothing to
// forget.  A few operations a particle, whatever N is.
void forget_particle(SweepCache& cache, int n);
void forget_particles(SweepCache& cache, std::span<const int> particles);

// Every rider off the list.
void drop_riders(Riders& riders);

// The cache sized for `particles`, everything unknown, where it is sized
// for another N; otherwise untouched.
void resize_cache(SweepCache& cache, int particles);
inline void size_cache(SweepCache& cache, int particles) {
    if (cache.particles != particles) resize_cache(cache, particles);
}

#if defined(PARTICULAS_CHECK_STEPS)
// The rule, checked against what the last sweep left; and what this sweep
// leaves, kept for the next check.
void check_steps_rule(const Gas& gas, const SweepCache& cache);
void seal_steps(const Gas& gas, SweepCache& cache);
#endif

}  // namespace particulas
