// The particle step: the definition of every move the simulation makes.
//
// A particle step advances one particle by one time step of 0.01, moves the
// piston once, reflects the particle off every wall it has reached, adds the
// momentum handed to the walls through the origin and counts the hit and
// itself in `tempo`; the step that brings `tempo` to N x S (200000 with
// 1000 particles measured every 200 sweeps) makes the measurement.  A sweep
// is the particle steps of particles 0..N-1 in order, so the piston moves N
// times per sweep.
//
// 2-sim/step.cpp writes it out plainly, one statement per rule, every
// expression in `Real` and rounded once when stored.  It is the definition,
// not an example: the fast sweep (2-sim/fast/fast_sweep.h) must leave the state bit
// for bit as `plain_sweep` leaves it, after every sweep, from any state.  The
// tests hold it to that through both piston bounds, and the golden runs
// (tests/golden) run the whole program both ways.  Change a rule here first;
// then make the fast sweep equal it again.
#pragma once

#include "2-sim/gas.h"

namespace particulas {

// One particle step for particle `n`.  Returns true when it brought `tempo`
// to N x S and the measurement ran: a record is then due.
bool particle_step(Gas& gas, int n);

// Particles 0..N-1 in order.  True when one of its steps made the
// measurement.
bool plain_sweep(Gas& gas);

// The velocity a particle arriving at the piston with `Vy` leaves it with,
// by the gas's piston rule (the two rules are written out in step.cpp).
float piston_reflection(const Gas& gas, float Vy);

}  // namespace particulas
