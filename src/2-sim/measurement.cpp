#include "2-sim/measurement.h"

#include <cstdint>

namespace particulas {

Real mean_pressure(const Gas& gas) { return (static_cast<Real>(gas.Pre_x) + gas.Pre_y + gas.Pre_z) / 3; }

Real volume(double Ly) { return kWallArea * Ly; }

void measure(Gas& gas) {
    // k wraps as a 32-bit counter; done in unsigned arithmetic so that the
    // wrap is defined.
    gas.k = static_cast<std::int32_t>(static_cast<std::uint32_t>(gas.k) + 1u);

    // Pressure = mean momentum per particle step / wall area, scaled.  The
    // walls x = 0 and z = 0 are 300 x Ly; the wall y = 0 is 300 x 300.
    const Real steps = gas.tempo;
    gas.Pre_x = static_cast<float>(gas.mtx / steps / (300 * static_cast<Real>(gas.Ly)) * kPressureScale);
    gas.Pre_y = static_cast<float>(gas.mty / steps / kWallArea * kPressureScale);
    gas.Pre_z = static_cast<float>(gas.mtz / steps / (300 * static_cast<Real>(gas.Ly)) * kPressureScale);

    gas.tempo = 0;
    gas.mtx = gas.mty = gas.mtz = 0;

    // A snapshot of the current speeds, rounded to double after every
    // particle's share as the stored sum is.
    gas.V2medio = 0;
    for (int i = 0; i < kParticles; ++i) {
        const Real vx = gas.Vx[i], vy = gas.Vy[i], vz = gas.Vz[i];
        gas.V2medio = static_cast<double>((vx * vx + vy * vy + vz * vz) / kParticles + gas.V2medio);
    }
    gas.T = static_cast<double>(gas.V2medio / Real{3});

    // T > 0 always: x and z velocities only change sign and none starts at 0.
    gas.PVT = static_cast<double>(mean_pressure(gas) * volume(gas.Ly) / gas.T);
}

}  // namespace particulas
