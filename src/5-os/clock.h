// The clock: calendar seconds for the seed, and a steady clock for pacing.
// The waits themselves are 5-os/wait.h's, which a stop signal ends.
#pragma once

#include <cstdint>

namespace particulas {

// Calendar time in whole seconds, read once at start-up to seed the gas.
std::int32_t calendar_seconds();

// Seconds on a steady clock from an arbitrary origin; for pacing and for
// rate-limiting what is shown, never for the simulation itself.
double steady_seconds();

// True at the first call in each tick of the system's coarse clock (1 to
// 10 ms, as the kernel ticks) for a given `seen` (-1 at first), which it
// keeps: for what is done at most once a tick in a loop too quick for
// steady_seconds (some 30 ns a read); this costs a few nanoseconds.  Where
// there is no coarse clock, a tick is a millisecond of the steady clock.
bool first_in_tick(std::int64_t& seen);

}  // namespace particulas
