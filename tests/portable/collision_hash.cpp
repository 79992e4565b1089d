// The fixed run with collisions of tests/support/collision_run.h on the
// build it is compiled in: prints its two numbers, and fails unless they
// are the known ones.  tests/portable builds it on SoftReal and, where the
// cross compiler is, for arm64.
#include <cinttypes>
#include <cstdio>

#include "tests/support/collision_run.h"

int main() {
    using particulas::testing::collision_run;
    using particulas::testing::kKnownCollisionRun;
    const particulas::testing::CollisionRun run = collision_run();
    std::printf("state %" PRIu64 " collisions %" PRId64 "\n", run.state, run.collisions);
    if (run == kKnownCollisionRun) return 0;
    std::printf("expected state %" PRIu64 " collisions %" PRId64 "\n", kKnownCollisionRun.state,
                kKnownCollisionRun.collisions);
    return 1;
}
