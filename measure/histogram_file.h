// The histogram of the particles' y velocities: 200 bins of width 1 from
// -100 to 100, bin j holding  j - 100 < Vy <= j - 99  and labelled j - 100.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "measure/data_files.h"
#include "sim/gas.h"

namespace particulas {

// Counts in the bins of VEL_n.DAT; a count never exceeds the 1000
// particles.
using VelocityCounts = std::array<std::int16_t, kBins>;

// The current Vy counted without touching the gas: for what shows the
// histogram live, while gas.histo stays the last one H wrote.
VelocityCounts count_velocities(const Gas& gas);

// Counts the current Vy into gas.histo (gas.velo ends at 100).
void count_histogram(Gas& gas);

// The name histograma gives file `index`: "VEL_12.DAT", "VEL_-3.DAT", for
// whatever names a histogram file outside histograma itself (the list of an
// earlier run's, the summary).
std::string histogram_name(std::int16_t index);

// Counts and writes VEL_<index>.DAT: 200 lines "label ; count".  The file is
// complete and closed on return, and named in files.last_histogram.  A file
// that cannot be written is named on files.messages, in
// files.failing_histogram until a later histogram is written whole, and
// marks the run as failed; the gas is not touched.
void histograma(Gas& gas, DataFiles& files, std::int16_t index);

}  // namespace particulas
