// The one-time filling of the gas: N particles (1000 unless set) at random
// positions in [1, 301] (along y [1, L + 1] for a starting height L) and
// with velocity components in [-50, 50], scaled where a temperature is set.
#pragma once

#include <cstdint>

#include "2-sim/gas.h"
#include "2-sim/settings.h"

namespace particulas {

// Called once per run, by its start (6-run/run.h), before the data files
// open, with settings that settings_faults finds good.
// `seconds` is the calendar time (or the seed the user chose); the generator
// is seeded with its low 16 bits, so runs whose times differ by a multiple of
// 65536 s start from the same gas.  Gives the gas N particles, the piston
// its height, velocity and rule and the measurement its interval; leaves
// the counters as they are.  With the default settings the gas is the one
// every run has always started from.
void init_gas(Gas& gas, std::int32_t seconds, const GasSettings& settings = GasSettings{});

// The 16 bits of `seconds` the generator is seeded with: the --seed that
// starts the same gas again.
std::uint16_t generator_seed(std::int32_t seconds);

// The maps from one 15-bit draw to a coordinate in [1, extent + 1] and to a
// velocity component in [-50, 50].
float initial_position(int draw, double extent = kBoxExtent);
float initial_velocity(int draw);

// Vtruvan for a piston speed U and N particles: -U / N, so that the piston
// moves U x 0.01 a sweep whatever N is (for U = 5, N = 1000, the -0.005 of
// every run without settings).
double piston_velocity(double piston_speed, int particles);

}  // namespace particulas
