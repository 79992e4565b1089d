// The histogram of the particles' y velocities: 200 bins of width 1 from
// -100 to 100, bin j holding  j - 100 < Vy <= j - 99  and labelled j - 100.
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

// Counts the current Vy into gas.histo (gas.velo ends at 100).
void count_histogram(Gas& gas);

// gas.histo, the counts of the last histogram H made, as counts.
VelocityCounts histogram_counts(const Gas& gas);

}  // namespace particulas
