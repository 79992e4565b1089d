#include "measure/measurement.h"

#include <cstdint>

namespace particulas {

Real mean_pressure(const Gas& g) { return (static_cast<Real>(g.Pre_x) + g.Pre_y + g.Pre_z) / 3; }

Real volume(double Ly) { return kWallArea * Ly; }

void measure(Gas& g) {
    // k wraps as a 32-bit counter; done in unsigned arithmetic so that the
    // wrap is defined.
    g.k = static_cast<std::int32_t>(static_cast<std::uint32_t>(g.k) + 1u);

    // Pressure = mean momentum per particle step / wall area, scaled.  The
    // walls x = 0 and z = 0 are 300 x Ly; the wall y = 0 is 300 x 300.
    const Real steps = g.tempo;
    g.Pre_x = static_cast<float>(g.mtx / steps / (300 * static_cast<Real>(g.Ly)) * kPressureScale);
    g.Pre_y = static_cast<float>(g.mty / steps / kWallArea * kPressureScale);
    g.Pre_z = static_cast<float>(g.mtz / steps / (300 * static_cast<Real>(g.Ly)) * kPressureScale);

    g.tempo = 0;
    g.mtx = g.mty = g.mtz = 0;

    // A snapshot of the current speeds, rounded to double after every
    // particle's share as the stored sum is.
    g.V2medio = 0;
    for (int i = 0; i < kParticles; ++i) {
        const Real vx = g.Vx[i], vy = g.Vy[i], vz = g.Vz[i];
        g.V2medio = static_cast<double>((vx * vx + vy * vy + vz * vz) / kParticles + g.V2medio);
    }
    g.T = static_cast<double>(g.V2medio / Real{3});

    // T > 0 always: x and z velocities only change sign and none starts at 0.
    g.PVT = static_cast<double>(mean_pressure(g) * volume(g.Ly) / g.T);
}

}  // namespace particulas
