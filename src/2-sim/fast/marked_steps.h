// What the vector pass (2-sim/fast/sweep_pass.h) leaves of the particle steps: the
// moves it did not make and the wall tests of the coordinates it marked,
// made exactly as the plain step makes them, each axis in particle order,
// and the steps of their next moves learnt into the cache.  Called by
// fast_sweep (2-sim/fast/fast_sweep.cpp) once per range; the shortcuts it takes
// are arguments 5 to 8 at the top of that file.
#pragma once

#include "2-sim/fast/fast_sweep.h"
#include "2-sim/gas.h"
#include "2-sim/fast/piston_path.h"
#include "2-sim/fast/sweep_pass.h"

namespace particulas {

// The particle steps of the coordinates `marks` holds, for the range
// [begin, end) that `piston` was made for: along x and z the wall through
// the origin, counted in mtx and mtz, then the far wall; along y the wall
// through the origin, counted in mty, then the piston of each step.  The
// riders it steps (argument 8) it takes out of the marks.
void finish_marked(Gas& gas, SweepCache& cache, PassMarks& marks, PistonPath& piston, int begin, int end);

}  // namespace particulas
