// The sweep the program runs: the particle steps of sim/step.h for particles
// 0..999, leaving the state bit for bit as `plain_sweep` does, several times
// as fast (bench/sweep_bench.cpp).  Why it may: the argument at the top of
// fast_sweep.cpp.
#pragma once

#include <cstdint>

#include "sim/gas.h"

namespace particulas {

// What the fast sweep has learnt about each particle's moves: per axis and
// particle, the float its next move adds, learnt for the velocity and the
// binade of the position the coordinate has, or NaN where nothing is known
// ("unknown").  It belongs to the sweep, not to the state, and stays true
// because only the sweep moves the particles: every coordinate that changes
// binade or velocity leaves the vector pass for the exact step
// (sim/marked_steps.h), which learns its next step anew.  The pass reads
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
// Aligned as the gas is (sim/gas.h), for the same reason.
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

// One sweep.  When its last particle step brings `tempo` to 200000 it makes
// the measurement right there and returns true: a record is then due.
bool fast_sweep(Gas& gas, SweepCache& cache);

}  // namespace particulas
