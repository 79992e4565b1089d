// Heating and cooling the gas between sweeps, and the scaling of every
// velocity they and a starting temperature make.
//
// T is a third of the mean squared speed, so multiplying every velocity
// component by s multiplies T by s^2: heat multiplies by sqrt(1.1) and T
// rises by 10 %, cool by sqrt(0.9) and T falls by 10 %, each to the
// rounding of the floats (a few parts in 10^8).  Positions are untouched:
// the gas is as it was but faster or slower, as after a sudden touch of a
// hot or cold wall that nothing sees but the speeds.
//
// They write the velocities: a caller that runs the fast sweep forgets its
// learnt steps (forget_steps, 2-sim/fast/fast_sweep.h) after calling them.
#pragma once

#include "2-sim/gas.h"

namespace particulas {

// Every component of every velocity times `factor` (a double): the product
// in Real, rounded once to float.
void scale_velocities(Gas& gas, double factor);

// T up by 10 %: every component times std::sqrt(1.1).
void heat(Gas& gas);
// T down by 10 %: every component times std::sqrt(0.9).
void cool(Gas& gas);

}  // namespace particulas
