/*
 * Steps the gas one particle at a time; the piston moves with every particle, not once a sweep, so
 * each particle meets it at a slightly different height.
 */
#include "bench/reference_step.h"

#include "measure/measurement.h"

namespace particulas::reference {

bool particle_step(Gas& g, int n) {
    const Real dt = kTimeStep;

    g.tempo = g.tempo + 1;

    g.x[n] = static_cast<float>(g.x[n] + g.Vx[n] * dt);
    g.y[n] = static_cast<float>(g.y[n] + g.Vy[n] * dt);
    g.z[n] = static_cast<float>(g.z[n] + g.Vz[n] * dt);

    g.Ly = static_cast<double>(g.Vtruvan * dt + g.Ly);

    // Turned before the wall tests, so a particle hitting the piston in this same step already
    // gets the reversed speed.
    if (g.Ly <= kPistonBottom) g.Vtruvan = -g.Vtruvan;
    if (g.Ly > kPistonTop) g.Vtruvan = -g.Vtruvan;

    if (g.x[n] <= 0) {
        g.x[n] = 0;
        g.Vx[n] = -g.Vx[n];
        // Added after the flip: a particle arriving at -3 counts as +3 times the factor. Only the
        // three walls at zero add to these sums.
        g.mtx = static_cast<float>(static_cast<Real>(g.Vx[n]) * kMomentumFactor + g.mtx);
    }
    if (g.y[n] <= 0) {
        g.y[n] = 0;
        g.Vy[n] = -g.Vy[n];
        g.mty = static_cast<float>(static_cast<Real>(g.Vy[n]) * kMomentumFactor + g.mty);
    }
    if (g.z[n] <= 0) {
        g.z[n] = 0;
        g.Vz[n] = -g.Vz[n];
        g.mtz = static_cast<float>(static_cast<Real>(g.Vz[n]) * kMomentumFactor + g.mtz);
    }

    if (g.x[n] >= kBoxExtent) {
        g.x[n] = kBoxExtent;
        g.Vx[n] = -g.Vx[n];
    }
    if (g.y[n] >= g.Ly) {
        g.y[n] = static_cast<float>(g.Ly);
        g.Vy[n] = static_cast<float>(-static_cast<Real>(g.Vy[n]) -
                                     static_cast<Real>(kPistonReflection) * g.Vtruvan);
    }
    if (g.z[n] >= kBoxExtent) {
        g.z[n] = kBoxExtent;
        g.Vz[n] = -g.Vz[n];
    }

    if (g.tempo == kMeasurementInterval) {
        measure(g);
        return true;
    }
    return false;
}

bool sweep(Gas& g) {
    bool measured = false;
    // The step stands left of ||: the other way round, a measurement would leave the remaining
    // particles unmoved.
    for (int i = 0; i < kParticles; ++i) measured = particle_step(g, i) || measured;
    return measured;
}

}  // namespace particulas::reference
