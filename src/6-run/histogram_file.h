// The histogram files VEL_n.DAT: 200 lines "label ; count", one for each
// bin of the velocity histogram (2-sim/histogram.h).
#pragma once

#include <cstdint>
#include <string>

#include "6-run/data_files.h"
#include "2-sim/gas.h"

namespace particulas {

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

// The histogram files of a run that pressed H `pressed` times (numbered
// from 0) and wrote `written` of them whole, as the summary lists them:
// "VEL_0.DAT VEL_1.DAT", "VEL_0.DAT ... VEL_9.DAT", or with a failure
// "9 of the 10 histograms VEL_0.DAT ... VEL_9.DAT"; "" when none was.
std::string histogram_files_text(std::int32_t written, std::int32_t pressed);

}  // namespace particulas
