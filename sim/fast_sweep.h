// The sweep the program runs: the particle steps of sim/step.h for particles
// 0..999, leaving the state bit for bit as `plain_sweep` does, several times
// as fast (bench/sweep_bench.cpp).  Why it may: the argument at the top of
// fast_sweep.cpp.
#pragma once

#include <cstdint>

#include "sim/gas.h"

namespace particulas {

// What the fast sweep has learnt about each particle's moves: per axis and
// particle, the float one move adds, with the velocity component and the
// binade of the position it was learnt for.  It belongs to the sweep, not
// to the state.
//
// The rule that keeps it from giving a wrong step: an entry is used only
// while the gas shows its velocity (compared as floats, so a NaN matches
// nothing) and its binade, and the step is a function of those two alone.
// So no write to the gas between sweeps (a key, a test, init_gas, a replayed
// record, another gas altogether) can make it give a wrong step: at worst an
// entry misses and is learnt again.  That holds by construction, checked at
// every move; nobody needs to clear the cache.  A cache as it starts, all
// zeros, claims that a position of binade 0 (+0 or a positive subnormal) at
// velocity 0 moves by 0, which is true.
// Aligned as the gas is (sim/gas.h), for the same reason: the binades'
// 1000 bytes would otherwise put every other axis off the 32-byte grid.
struct alignas(64) AxisCache {
    float delta[kParticles] = {};           // what one move adds
    float velocity[kParticles] = {};        // ... for this velocity component
    std::uint8_t binade[kParticles] = {};   // ... to a position with these sign and exponent bits
};
struct SweepCache {
    AxisCache axis[3];
};

// One sweep.  When its last particle step brings `tempo` to 200000 it makes
// the measurement right there and returns true: a record is then due.
bool fast_sweep(Gas& gas, SweepCache& cache);

}  // namespace particulas
