// A fixed run with collisions, as two numbers: the starting gas of seed 42,
// 2000 plain sweeps, each followed by a round of collisions of diameter 10
// in the box the sweep left.  Every build must end it in the same state:
// the unit tests hold the x87's build to it, tests/portable/collision_hash
// the others (SoftReal, arm64).
#pragma once

#include <cstdint>
#include <memory>

#include "2-sim/collisions.h"
#include "2-sim/init.h"
#include "2-sim/step.h"
#include "tests/support/gas_check.h"

namespace particulas::testing {

struct CollisionRun {
    std::uint64_t state = 0;     // hash_state of the gas at the end
    std::int64_t collisions = 0;  // made in the whole run
    friend bool operator==(const CollisionRun&, const CollisionRun&) = default;
};

inline constexpr CollisionRun kKnownCollisionRun{16114598808443823279u, 9063};

inline CollisionRun collision_run() {
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 42);
    const Particles particles{gas->x, gas->y, gas->z, gas->Vx, gas->Vy, gas->Vz, kParticles};
    CollisionScratch scratch;
    CollisionRun run;
    for (int sweep = 0; sweep < 2000; ++sweep) {
        plain_sweep(*gas);
        run.collisions += collide(particles, {kBoxExtent, gas->Ly, kBoxExtent}, 10, scratch, nullptr);
    }
    run.state = hash_state(*gas);
    return run;
}

}  // namespace particulas::testing
