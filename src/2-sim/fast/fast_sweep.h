// The sweep the program runs: the particle steps of 2-sim/step.h for particles
// 0..999, leaving the state bit for bit as `plain_sweep` does, several times
// as fast (bench/sweep_bench.cpp).  Why it may: the argument at the top of
// fast_sweep.cpp.
#pragma once

#include <cstdint>

#include "2-sim/gas.h"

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
struct SweepCache {
    AxisCache axis[3];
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
