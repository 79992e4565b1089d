#include "2-sim/heat.h"

#include <cmath>

namespace particulas {

void scale_velocities(Gas& gas, double factor) {
    const Real s = factor;
    for (ParticleArray* velocities : {&gas.Vx, &gas.Vy, &gas.Vz}) {
        for (float& v : *velocities) v = static_cast<float>(v * s);
    }
}

// IEEE sqrt is correctly rounded on every machine the program runs on, so
// the factors, and the bytes after a press, are the same everywhere.
void heat(Gas& gas) { scale_velocities(gas, std::sqrt(1.1)); }

void cool(Gas& gas) { scale_velocities(gas, std::sqrt(0.9)); }

}  // namespace particulas
