// The one-time filling of the gas: 1000 particles at random positions in
// [1, 301] and with velocity components in [-50, 50].
#pragma once

#include <cstdint>

#include "2-sim/gas.h"

namespace particulas {

// Called once per run, by its start (6-run/run.h), before the data files
// open.
// `seconds` is the calendar time (or the seed the user chose); the generator
// is seeded with its low 16 bits, so runs whose times differ by a multiple of
// 65536 s start from the same gas.  Leaves the piston and the counters as
// they are.
void init_gas(Gas& gas, std::int32_t seconds);

// The 16 bits of `seconds` the generator is seeded with: the --seed that
// starts the same gas again.
std::uint16_t generator_seed(std::int32_t seconds);

// The maps from one 15-bit draw to a coordinate in [1, 301] and to a
// velocity component in [-50, 50].
float initial_position(int draw);
float initial_velocity(int draw);

}  // namespace particulas
