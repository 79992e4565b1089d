// What the vector pass (2-sim/fast/sweep_pass.h) leaves of the particle steps: the
// moves it did not make and the wall tests of the coordinates it marked,
// made exactly as the plain step makes them, each axis in particle order,
// and the steps of their next moves learnt into the cache.  Called by
// fast_sweep (2-sim/fast/fast_sweep.cpp) chunk by chunk; the shortcuts it takes
// are arguments 5 to 8 at the top of that file.
#pragma once

#include "2-sim/fast/piston_path.h"
#include "2-sim/fast/sweep_cache.h"
#include "2-sim/gas.h"

namespace particulas {

// The piston of a range of particle steps [begin, ...), as the exact steps
// need it: step k's position is start + (k + 1) * step and its velocity
// Vtruvan (argument 4), unless `stepwise`, where every y is rare and made
// again with the piston of its own step (PistonPath::at).  The rule and N
// of the reflection, the velocity below which a particle leaves the
// piston (`rides`, a guess) and whether the list of riders serves the
// range (argument 8).
struct PistonSteps {
    double start, step, Vtruvan;
    int begin;
    bool stepwise;
    PistonRule rule;
    int particles;
    double rides;
    bool riders;
};

// The piston steps of the range [begin, end) that `piston` was made for, on
// `gas`; the list of riders readied for the range, every rider dropped
// where the list does not serve it.
PistonSteps start_range(const Gas& gas, SweepCache& cache, const PistonPath& piston, int begin, int end);

// The particle steps of the coordinates the cache's marks hold in the chunk
// [from, to) of the range: along x and z the wall through the origin,
// counted in mtx, hitx, mtz and hitz, then the far wall; along y the wall
// through the origin, counted in mty and hity, then the piston of each
// step.  The riders it steps (argument 8) it takes out of the marks.
void finish_marked(Gas& gas, SweepCache& cache, PistonPath& piston, const PistonSteps& steps, int from, int to);

}  // namespace particulas
