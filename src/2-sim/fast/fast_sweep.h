// The sweep the program runs: the particle steps of 2-sim/step.h for particles
// 0..N-1, leaving the state bit for bit as `plain_sweep` does, several times
// as fast (bench/sweep_bench.cpp).  Why it may: the argument at the top of
// fast_sweep.cpp.
//
// It is built for the piston every run has had (truvan) and for at most
// kParticles (1000) particles, its cache and its per-sweep tables sized for
// those; any piston speed, height, temperature and measurement interval.
// Given a gas it is not built for, it makes the plain sweep instead, so it
// is exact for every gas; fast_sweep_serves says which are fast.
#pragma once

#include <cstdint>

#include "2-sim/gas.h"
#include "2-sim/settings.h"

namespace particulas {

// What the fast sweep has learnt about each particle's moves: per axis and
// particle, the float its next move adds, learnt for the velocity and the
// binade of the position the coordinate has, or NaN where nothing is known
// ("unknown").  It belongs to the sweep, not to the state, and stays true
// because only the sweep moves the particles: every coordinate that changes
// binade or velocity leaves the vector pass for the exact step
// (2-sim/fast/marked_steps.h), which learns its next step anew.  The pass reads
// nothing but the positions and these steps, 24 KB a sweep, which the
// machine's L1 cache holds.
//
// The rule that keeps it from giving a wrong step: whatever writes a
// particle's position or velocity between two sweeps (a test, init_gas on a
// gas that has been swept, another gas altogether) calls forget_steps on the
// cache first.  The keys write none: `I` turns the piston, which the sweep
// reads afresh every time.  A build with PARTICULAS_CHECK_STEPS (the
// sanitizer stage) checks the rule at every sweep, and stops with a message
// where it was broken.
// Aligned as the gas is (2-sim/gas.h), for the same reason.
struct alignas(64) AxisCache {
    float delta[kParticles];  // what the next move adds; NaN: unknown
    AxisCache();
};
// The particles riding the descending piston (argument 8 of fast_sweep.cpp):
// those whose y the piston met in a sweep and will, by a guess, meet again
// in the next.  Rider j is particle n, whose Vy the next reflection turns
// into `partner` and the one after that back into the Vy it has; `step` and
// `partner_step` are the steps of the two in the binade `binade` (the sign
// and exponent bits of a float), where every rider's y is.  While a particle
// rides, its step in AxisCache is unknown (NaN), so that the pass leaves
// its y alone.  Only a guess decides who is listed; every use is checked,
// and a rider whose check fails is dropped and stepped as any other.
struct Rider {
    std::int32_t n;
    float step, partner, partner_step;
};
struct Riders {
    int count = 0;
    double Vtruvan = 0;        // the piston's velocity every partner was made with
    std::uint32_t binade = 0;
    Rider rider[kParticles];
};
struct SweepCache {
    AxisCache axis[3];
    Riders riders;
#if defined(PARTICULAS_CHECK_STEPS)
    // The particles as the last sweep left them (x, y, z, Vx, Vy, Vz), to
    // check the rule.
    float left[6][kParticles];
    bool sealed = false;  // `left` holds them
#endif
};

// Every step unknown, as a new cache: the next sweep learns them all again.
void forget_steps(SweepCache& cache);

// True when a gas started with these settings is swept by the fast sweep
// itself: the truvan piston and at most 1000 particles, whatever the rest.
// Otherwise fast_sweep makes the plain sweep (about seven times slower per
// particle step), with the same bytes.
bool fast_sweep_serves(const GasSettings& settings);
// The same for a gas as it stands: also asks that the piston cannot reach
// 0 within the sweep (as it can only when the keys hold it at the bound 20
// against an odd N), where the walls through the origin and the piston
// would meet, which no argument of the fast sweep has in view.
bool fast_sweep_serves(const Gas& gas);

// One sweep.  When one of its particle steps brings `tempo` to N x S it
// makes the measurement right there and returns true: a record is then due.
// A gas the fast sweep does not serve gets the plain sweep, and its steps
// are forgotten.
bool fast_sweep(Gas& gas, SweepCache& cache);

}  // namespace particulas
