#include "2-sim/init.h"

#include "1-num/random.h"

namespace particulas {

// Multiply, then divide, then offset, all in extended precision; no
// component is ever exactly 0, since that would need a draw of 16383.5.
float initial_position(int draw) {
    return static_cast<float>(static_cast<Real>(draw) * kBoxExtent / kLargestDraw + 1);
}

float initial_velocity(int draw) {
    return static_cast<float>(static_cast<Real>(kVelocityOffset) -
                              static_cast<Real>(draw) * kVelocityScale / kLargestDraw);
}

std::uint16_t generator_seed(std::int32_t seconds) {
    return static_cast<std::uint16_t>(static_cast<std::uint32_t>(seconds) & 0xFFFFu);
}

void init_gas(Gas& gas, std::int32_t seconds) {
    gas.t = seconds;
    Random rng;
    srand(rng, generator_seed(seconds));

    // Six draws per particle, interleaved particle by particle.
    for (int i = 0; i < kParticles; ++i) {
        gas.x[i] = initial_position(rand(rng));
        gas.y[i] = initial_position(rand(rng));
        gas.z[i] = initial_position(rand(rng));
        gas.Vx[i] = initial_velocity(rand(rng));
        gas.Vy[i] = initial_velocity(rand(rng));
        gas.Vz[i] = initial_velocity(rand(rng));
    }

    gas.Pre_x = gas.Pre_y = gas.Pre_z = 0;
    gas.mtx = gas.mty = gas.mtz = 0;
}

}  // namespace particulas
