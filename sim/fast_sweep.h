// The sweep the program runs: the particle steps of sim/step.h for particles
// 0..999, made about twice as fast, and leaving the state bit for bit as
// `plain_sweep` does.  Why it may: the block at the top of fast_sweep.cpp.
#pragma once

#include <cstdint>

#include "sim/gas.h"

namespace particulas {

// What the fast sweep has learnt about each particle's moves: per axis and
// particle, the float one move adds, with the velocity and the binade it was
// learnt for.  It belongs to the sweep, not to the state.  Each entry is used
// only while the gas still shows its velocity and binade, and the step is a
// function of those two alone, so no write to the gas between sweeps (a key,
// a test, init_gas, another gas altogether) can make it give a wrong step:
// at worst an entry misses and is learnt again.  That holds by construction;
// nobody needs to clear the cache.
struct SweepCache {
    float delta[3][kParticles] = {};           // what one move adds
    float velocity[3][kParticles] = {};        // ... for this velocity component
    std::uint32_t binade[3][kParticles] = {};  // ... in this binade (sign and exponent + 1); 0: none
};

// One sweep.  When its last particle step brings `tempo` to 200000 it makes
// the measurement right there and returns true: a record is then due.
bool fast_sweep(Gas& gas, SweepCache& cache);

}  // namespace particulas
