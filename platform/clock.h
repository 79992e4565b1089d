// The clock: calendar seconds for the seed, and a steady clock for pacing.
// The waits themselves are platform/wait.h's, which a stop signal ends.
#pragma once

#include <cstdint>

namespace particulas {

// Calendar time in whole seconds, read once at start-up to seed the gas.
std::int32_t calendar_seconds();

// Seconds on a steady clock from an arbitrary origin; for pacing and for
// rate-limiting what is shown, never for the simulation itself.
double steady_seconds();

}  // namespace particulas
