// The particle step written out plainly, line for line as the model states
// it, with no restructuring.  The fast sweep must give bit-identical states;
// the tests and the benchmarks hold it against this one.
#pragma once

#include "sim/gas.h"

namespace particulas::reference {

// Returns true when this step brought `tempo` to the measurement interval
// and the measurement ran.
bool particle_step(Gas& gas, int n);
bool sweep(Gas& gas);

}  // namespace particulas::reference
