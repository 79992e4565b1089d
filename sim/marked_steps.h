// What the vector pass (sim/sweep_pass.h) leaves of the particle steps: the
// moves it could not make and the wall tests of the particles it marked,
// made exactly as the plain step makes them, axis by axis in particle
// order, and the steps of their next moves learnt into the cache.  Called by
// fast_sweep (sim/fast_sweep.cpp) once per axis and range; the shortcuts it
// takes are arguments 5 to 7 at the top of that file.
#pragma once

#include <cstdint>

#include "sim/fast_sweep.h"
#include "sim/piston_path.h"

namespace particulas {

// The particle steps along x (or z) for the particles whose bit is set in
// `miss` or `top` (sim/sweep_pass.h): the wall through the origin counted in
// `mt`, then the far wall.
void finish_far_axis(float* pos, float* vel, AxisCache& cache, const std::uint64_t* miss, const std::uint64_t* top,
                     float& mt);

// The same along y, whose far wall is the piston of each step; `begin` is the
// first particle of the range `piston` was made for.
void finish_piston_axis(float* pos, float* vel, AxisCache& cache, const std::uint64_t* miss,
                        const std::uint64_t* top, float& mt, PistonPath& piston, int begin);

}  // namespace particulas
