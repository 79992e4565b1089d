// Advancing the gas.  A particle step moves one particle by one time step of
// 0.01, moves the piston once, reflects the particle off every wall it has
// reached and adds the momentum handed to the walls through the origin.  A
// sweep is the particle steps of particles 0..999 in order; the piston thus
// moves 1000 times per sweep.
#pragma once

#include "sim/gas.h"

namespace particulas {

// Runs one sweep.  When its last particle step brings `tempo` to 200000 it
// makes the measurement (pressures, temperature, P.V/T; counters and sums
// back to 0) right there and returns true: a record is then due.
bool sweep(Gas& gas);

}  // namespace particulas
