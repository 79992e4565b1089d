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

    // The walls through the origin count the momentum they are handed: the
    // reversed component, times 20.
    if (gas.x[n] <= 0) {
        gas.x[n] = 0;
        gas.Vx[n] = -gas.Vx[n];
        gas.mtx = static_cast<float>(static_cast<Real>(gas.Vx[n]) * kMomentumFactor + gas.mtx);
    }
    if (gas.y[n] <= 0) {
        gas.y[n] = 0;
        gas.Vy[n] = -gas.Vy[n];
        gas.mty = static_cast<float>(static_cast<Real>(gas.Vy[n]) * kMomentumFactor + gas.mty);
    }
    if (gas.z[n] <= 0) {
        gas.z[n] = 0;
        gas.Vz[n] = -gas.Vz[n];
        gas.mtz = static_cast<float>(static_cast<Real>(gas.Vz[n]) * kMomentumFactor + gas.mtz);
    }

    // The far walls and the piston count nothing.  The piston hands on
    // twice its own velocity: a particle leaves the descending piston 0.01
    // slower, the rising one 0.01 faster.
    if (gas.x[n] >= kBoxExtent) {
        gas.x[n] = kBoxExtent;
        gas.Vx[n] = -gas.Vx[n];
    }
    if (gas.y[n] >= gas.Ly) {
        gas.y[n] = static_cast<float>(gas.Ly);
        gas.Vy[n] = static_cast<float>(-static_cast<Real>(gas.Vy[n]) -
                                       static_cast<Real>(kPistonReflection) * gas.Vtruvan);
    }
    if (gas.z[n] >= kBoxExtent) {
        gas.z[n] = kBoxExtent;
        gas.Vz[n] = -gas.Vz[n];
    }

    if (gas.tempo == kMeasurementInterval) {
        measure(gas);
        return true;
    }
    return false;
}

bool plain_sweep(Gas& gas) {
    bool measured = false;
    for (int i = 0; i < kParticles; ++i) measured = particle_step(gas, i) || measured;
    return measured;
}

}  // namespace particulas
