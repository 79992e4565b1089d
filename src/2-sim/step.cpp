#include "2-sim/step.h"

#include "2-sim/measurement.h"

namespace particulas {

// Each assignment is one expression: its operations run in `Real` (a 64-bit
// significand, rounding to nearest) from the stored values and the
// constants, and its result is rounded once, when it is stored.  A float
// times the double 0.01 is thus an unrounded extended product until it is
// added.  Comparisons compare the stored values exactly; negation is exact.
bool particle_step(Gas& gas, int n) {
    const Real dt = kTimeStep;

    gas.tempo = gas.tempo + 1;

    gas.x[n] = static_cast<float>(gas.x[n] + gas.Vx[n] * dt);
    gas.y[n] = static_cast<float>(gas.y[n] + gas.Vy[n] * dt);
    gas.z[n] = static_cast<float>(gas.z[n] + gas.Vz[n] * dt);

    gas.Ly = static_cast<double>(gas.Vtruvan * dt + gas.Ly);

    // The position alone decides, not the direction: Ly exactly 20
    // reverses the piston, Ly exactly 300 does not.
    if (gas.Ly <= kPistonBottom) gas.Vtruvan = -gas.Vtruvan;
    if (gas.Ly > kPistonTop) gas.Vtruvan = -gas.Vtruvan;

    // The walls through the origin count the momentum they are handed (the
    // reversed component, times 20) and the hit.
    if (gas.x[n] <= 0) {
        gas.x[n] = 0;
        gas.Vx[n] = -gas.Vx[n];
        gas.mtx = static_cast<float>(static_cast<Real>(gas.Vx[n]) * kMomentumFactor + gas.mtx);
        gas.hitx = gas.hitx + 1;
    }
    if (gas.y[n] <= 0) {
        gas.y[n] = 0;
        gas.Vy[n] = -gas.Vy[n];
        gas.mty = static_cast<float>(static_cast<Real>(gas.Vy[n]) * kMomentumFactor + gas.mty);
        gas.hity = gas.hity + 1;
    }
    if (gas.z[n] <= 0) {
        gas.z[n] = 0;
        gas.Vz[n] = -gas.Vz[n];
        gas.mtz = static_cast<float>(static_cast<Real>(gas.Vz[n]) * kMomentumFactor + gas.mtz);
        gas.hitz = gas.hitz + 1;
    }

    // The far walls and the piston count nothing.
    if (gas.x[n] >= kBoxExtent) {
        gas.x[n] = kBoxExtent;
        gas.Vx[n] = -gas.Vx[n];
    }
    if (gas.y[n] >= gas.Ly) {
        gas.y[n] = static_cast<float>(gas.Ly);
        gas.Vy[n] = piston_reflection(gas, gas.Vy[n]);
    }
    if (gas.z[n] >= kBoxExtent) {
        gas.z[n] = kBoxExtent;
        gas.Vz[n] = -gas.Vz[n];
    }

    if (gas.tempo == measurement_steps(gas)) {
        measure(gas);
        return true;
    }
    return false;
}

// The piston moves Vtruvan each particle step and N steps make one time
// step of every particle, so the particles see it move at u = N x Vtruvan
// (-5 by default: 0.05 a sweep, while a particle moves V x 0.01).
//
// truvan, the piston every run has had: -Vy - 2 Vtruvan, a wall at rest
// with twice the per-step velocity handed on, with the opposite sign of a
// moving wall's.  A particle leaves the descending piston 0.01 slower, the
// rising one 0.01 faster: 2 Vtruvan is a thousandth of the 2u a moving wall
// hands on, and of the wrong sign, so compression cools the gas a little
// (T 832.2 at Ly 300, 830.8 at Ly 20 in a default run) where a real one
// heats it.  It stays the default: every data file ever written by a run
// without settings comes from it.
//
// elastic, a moving wall: 2u - Vy, the velocity turned round in the wall's
// own frame (Vy - u becomes u - Vy) and carried back.  A particle arriving
// with Vy > 0 leaves a descending piston (u < 0) faster by 2|u| and a
// rising one slower by 2u: compression heats the gas and expansion cools
// it, the work the piston does going into the y motion alone.  So without
// collisions only Ty follows the volume.  Each particle bounces between the
// wall y = 0 and a wall moving slowly against it, and the action of that
// bounce, |Vy| x 2 Ly, is an adiabatic invariant: Vy^2 Ly^2, and over the
// gas Ty Ly^2, stays constant while the piston is slow against the
// particles (those slower than |u| are few, and ride it).  Tx and Tz do not
// change, so T = (Tx + Ty + Tz) / 3 rises by a third of what Ty rises.
//
// u is formed in Real and the result rounded once to float.
float piston_reflection(const Gas& gas, float Vy) {
    if (gas.piston == PistonRule::elastic) {
        const Real u = static_cast<Real>(particle_count(gas)) * gas.Vtruvan;
        return static_cast<float>(2 * u - Vy);
    }
    return static_cast<float>(-static_cast<Real>(Vy) - static_cast<Real>(kPistonReflection) * gas.Vtruvan);
}

bool plain_sweep(Gas& gas) {
    bool measured = false;
    const int particles = particle_count(gas);
    for (int i = 0; i < particles; ++i) measured = particle_step(gas, i) || measured;
    return measured;
}

}  // namespace particulas
