#include "2-sim/measurement.h"

#include <cstdint>

namespace particulas {

Real mean_pressure(const Gas& gas) { return (static_cast<Real>(gas.Pre_x) + gas.Pre_y + gas.Pre_z) / 3; }

Real volume(double Ly) { return kWallArea * Ly; }

namespace {

// Why the pressure is the momentum per time and area, and P.V/T is N.
//
// A hit on a wall through the origin adds 20 |V| to its sum: ten times the
// momentum 2 |V| a particle of unit mass hands on, so mtx = 10 dp.  A
// measurement spans S sweeps, each one time step 0.01 of every particle:
// t = 0.01 S.  So
//     Pre_x = mtx / (S x 1000) / A x 10000 = dp x 100 / (S A) = dp / (t A),
// the force per area, whatever N is.  Dividing by `tempo` = S x N instead,
// as the program once did, is the same for N = 1000 and scales P by
// 1000 / N for any other N.
//
// Kinetic theory then gives the ideal-gas law: a particle with |Vx| comes
// back to x = 0 every 600 / |Vx| time units and hands on 2 |Vx| each time,
// a force of Vx^2 / 300; N of them on the wall's 300 Ly push with
// P_x = N <Vx^2> / (90000 Ly) = N Tx / V.  Along y the way back is 2 Ly
// and the wall 90000, the same P_y = N Ty / V; so the mean of the three is
// P = N T / V, and P.V/T = N for every N and S, up to how far a finite run
// and the clamp at the walls let it fall short (tests/unit/physics_test.cpp
// measures both).
void measure_pressures(Gas& gas) {
    const Real steps = std::int64_t{gas.measure_every} * kPressureStepsPerSweep;
    gas.Pre_x = static_cast<float>(gas.mtx / steps / (300 * static_cast<Real>(gas.Ly)) * kPressureScale);
    gas.Pre_y = static_cast<float>(gas.mty / steps / kWallArea * kPressureScale);
    gas.Pre_z = static_cast<float>(gas.mtz / steps / (300 * static_cast<Real>(gas.Ly)) * kPressureScale);
    gas.hits_x = gas.hitx;
    gas.hits_y = gas.hity;
    gas.hits_z = gas.hitz;
}

// A snapshot of the current speeds, rounded to double after every
// particle's share as the stored sums are; each axis's sum beside the
// speed's, which it leaves as it was.
void measure_speeds(Gas& gas) {
    const Real particles = particle_count(gas);
    gas.V2medio = 0;
    gas.Tx = gas.Ty = gas.Tz = 0;
    for (int i = 0; i < particle_count(gas); ++i) {
        const Real vx = gas.Vx[i], vy = gas.Vy[i], vz = gas.Vz[i];
        gas.V2medio = static_cast<double>((vx * vx + vy * vy + vz * vz) / particles + gas.V2medio);
        gas.Tx = static_cast<double>(vx * vx / particles + gas.Tx);
        gas.Ty = static_cast<double>(vy * vy / particles + gas.Ty);
        gas.Tz = static_cast<double>(vz * vz / particles + gas.Tz);
    }
    gas.T = static_cast<double>(gas.V2medio / Real{3});
}

}  // namespace

void measure(Gas& gas) {
    // k wraps as a 32-bit counter; done in unsigned arithmetic so that the
    // wrap is defined.
    gas.k = static_cast<std::int32_t>(static_cast<std::uint32_t>(gas.k) + 1u);

    // The walls x = 0 and z = 0 are 300 x Ly; the wall y = 0 is 300 x 300.
    measure_pressures(gas);

    gas.tempo = 0;
    gas.mtx = gas.mty = gas.mtz = 0;
    gas.hitx = gas.hity = gas.hitz = 0;

    measure_speeds(gas);

    // T > 0 always: x and z velocities only change sign and none starts at 0.
    gas.PVT = static_cast<double>(mean_pressure(gas) * volume(gas.Ly) / gas.T);
}

}  // namespace particulas
