#include "2-sim/init.h"

#include <cmath>

#include "1-num/random.h"
#include "2-sim/heat.h"

namespace particulas {

// Multiply, then divide, then offset, all in extended precision; no
// component is ever exactly 0, since that would need a draw of 16383.5.
// The extent is exact in Real, so a height of 300 is the 300 of x and z.
float initial_position(int draw, double extent) {
    return static_cast<float>(static_cast<Real>(draw) * extent / kLargestDraw + 1);
}

float initial_velocity(int draw) {
    return static_cast<float>(static_cast<Real>(kVelocityOffset) -
                              static_cast<Real>(draw) * kVelocityScale / kLargestDraw);
}

std::uint16_t generator_seed(std::int32_t seconds) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(seconds) & 0xFFFFu);
}

// Negation is exact: -(U / N) is the correctly rounded -U / N.
double piston_velocity(double piston_speed, int particles) { return -(piston_speed / particles); }

void init_gas(Gas& gas, std::int32_t seconds, const GasSettings& settings) {
    for (ParticleArray* array : {&gas.x, &gas.y, &gas.z, &gas.Vx, &gas.Vy, &gas.Vz}) {
        if (array->size() != settings.particles) *array = ParticleArray(settings.particles);
    }
    gas.t = seconds;
    Random rng;
    srand(rng, generator_seed(seconds));

    // Six draws per particle, interleaved particle by particle; along y the
    // gas fills the box below the piston's starting height.
    for (int i = 0; i < settings.particles; ++i) {
        gas.x[i] = initial_position(rand(rng));
        gas.y[i] = initial_position(rand(rng), settings.height);
        gas.z[i] = initial_position(rand(rng));
        gas.Vx[i] = initial_velocity(rand(rng));
        gas.Vy[i] = initial_velocity(rand(rng));
        gas.Vz[i] = initial_velocity(rand(rng));
    }
    // Every component times s: T scales by s^2, and the draw's expected T
    // of 2500/3 becomes the one asked for.  The draw as it is without one.
    if (settings.temperature) scale_velocities(gas, std::sqrt(*settings.temperature / kDrawTemperature));

    gas.Pre_x = gas.Pre_y = gas.Pre_z = 0;
    gas.mtx = gas.mty = gas.mtz = 0;

    gas.Ly = settings.height;
    gas.Vtruvan = piston_velocity(settings.piston_speed, settings.particles);
    gas.piston = settings.piston;
    gas.measure_every = settings.measure_every;
}

}  // namespace particulas
