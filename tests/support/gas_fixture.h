// A quiet gas to place particles in: only the particles a test places do
// anything.
#pragma once

#include "2-sim/gas.h"

namespace particulas::testing {

// Every particle at rest in the middle of the box; the piston and the
// counters as a run starts them.
inline void quiet_gas(Gas& gas) {
    gas = Gas{};
    for (int i = 0; i < particle_count(gas); ++i) {
        gas.x[i] = gas.y[i] = gas.z[i] = 150;
        gas.Vx[i] = gas.Vy[i] = gas.Vz[i] = 0;
    }
}

}  // namespace particulas::testing
