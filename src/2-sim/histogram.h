// The histogram of the particles' y velocities: 200 bins of width 1 from
// -100 to 100, bin j holding  j - 100 < Vy <= j - 99  and labelled j - 100.
// And, for what shows a gas of hard spheres live, that of their speeds:
// 200 bins of width 1 from 0 to 200, bin j holding  j < |V| <= j + 1  (0
// in bin 0).
#pragma once

#include <array>
#include <cstdint>

#include "2-sim/gas.h"

namespace particulas {

// Counts in the bins of VEL_n.DAT; a count never exceeds the N particles.
using VelocityCounts = std::array<std::int32_t, kBins>;

// The current Vy counted without touching the gas: for what shows the
// histogram live, while gas.histo stays the last one H wrote.
VelocityCounts count_velocities(const Gas& gas);

inline constexpr int kSpeedBins = 200;
using SpeedCounts = std::array<std::int32_t, kSpeedBins>;

// The current speeds, sqrt(Vx^2 + Vy^2 + Vz^2) in double, counted; a
// speed above 200 in none.
SpeedCounts count_speeds(const Gas& gas);

// Counts the current Vy into gas.histo (gas.velo ends at 100).
void count_histogram(Gas& gas);

// gas.histo, the counts of the last histogram H made, as counts.
VelocityCounts histogram_counts(const Gas& gas);

}  // namespace particulas
