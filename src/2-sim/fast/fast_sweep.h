// The sweep the program runs: the particle steps of 2-sim/step.h for particles
// 0..N-1, leaving the state bit for bit as `plain_sweep` does, several times
// as fast (bench/sweep_bench.cpp).  Why it may: the argument at the top of
// fast_sweep.cpp.
//
// It serves every gas: any N, both pistons, any piston speed, height,
// temperature and measurement interval, and a piston the keys have walked
// beyond its bounds.  What it keeps between sweeps, and the rule whatever
// writes the particles between sweeps must keep, are in
// 2-sim/fast/sweep_cache.h.
#pragma once

#include "2-sim/fast/sweep_cache.h"
#include "2-sim/gas.h"
#include "2-sim/settings.h"

namespace particulas {

// True when a gas started with these settings, or standing as it does, is
// swept by the fast sweep itself: for every gas, since the fast sweep has
// an argument for each (fast_sweep.cpp).  Kept so that whatever reports
// how a run is swept asks the sweep rather than assuming.
bool fast_sweep_serves(const GasSettings& settings);
bool fast_sweep_serves(const Gas& gas);

// One sweep.  When one of its particle steps brings `tempo` to N x S it
// makes the measurement right there and returns true: a record is then due.
// A cache sized for another N (or none, before the first sweep) is sized
// for the gas's, everything it knew forgotten.
bool fast_sweep(Gas& gas, SweepCache& cache);

}  // namespace particulas
