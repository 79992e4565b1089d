#include "sim/init.h"

#include "platform/random.h"

namespace particulas {

void init_gas(Gas& gas, std::int32_t seconds) {
    gas.t = seconds;
    Random rng;
    srand(rng, static_cast<std::uint16_t>(static_cast<std::uint32_t>(seconds) & 0xFFFFu));

    // Six draws per particle, interleaved particle by particle.  Multiply,
    // then divide, then offset, all in extended precision; no component is
    // ever exactly 0, since that would need a draw of 16383.5.
    auto position = [&rng] {
        return static_cast<float>(static_cast<Real>(rand(rng)) * kBoxExtent / kLargestDraw + 1);
    };
    auto velocity = [&rng] {
        return static_cast<float>(static_cast<Real>(kVelocityOffset) -
                                  static_cast<Real>(rand(rng)) * kVelocityScale / kLargestDraw);
    };
    for (int i = 0; i < kParticles; ++i) {
        gas.x[i] = position();
        gas.y[i] = position();
        gas.z[i] = position();
        gas.Vx[i] = velocity();
        gas.Vy[i] = velocity();
        gas.Vz[i] = velocity();
    }

    gas.Pre_x = gas.Pre_y = gas.Pre_z = 0;
    gas.mtx = gas.mty = gas.mtz = 0;
}

}  // namespace particulas
