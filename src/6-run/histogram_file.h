// The histogram files VEL_n.DAT: 200 lines "label ; count", one for each
// bin of the velocity histogram (2-sim/histogram.h), written whole or not
// at all, each closed as soon as it is written.
#pragma once

#include <cstdint>
#include <string>

#include "2-sim/histogram.h"
#include "6-run/data_files.h"
#include "6-run/earlier_histograms.h"
#include "6-run/file_faults.h"

namespace particulas {

// What a run keeps of its histogram files.
struct HistogramFiles {
    // H pressed in this run, and histograms written whole: counted in
    // full, while the files' numbers go round in 16 bits.
    std::int64_t pressed = 0;
    std::int64_t written = 0;
    // For what shows the run while it goes on: the last file written
    // whole, and the last one that could not be, until a later one is
    // written whole.  Empty when there is none.
    std::string last;
    std::string failing;
    // Histograms of an earlier run that this one has not yet replaced.
    EarlierHistograms earlier;
};

// The name histograma gives file `index`: "VEL_12.DAT", "VEL_-3.DAT", for
// whatever names a histogram file outside the histogram itself (the list
// of an earlier run's, the summary).
std::string histogram_name(std::int16_t index);

// Writes VEL_<index>.DAT of the counts `histo`, building its lines in
// `lines`.  The file is complete and closed on return, and named in
// histograms.last.  A file that cannot be written is named through
// `faults`, removed if it was begun, and kept in histograms.failing until
// a later histogram is written whole.
void write_histogram(HistogramFiles& histograms, LineBuffers& lines, FileFaults& faults, std::int16_t index,
                     const VelocityCounts& histo);

// The histogram files of a run that pressed H `pressed` times (numbered
// from 0) and wrote `written` of them whole, as the summary lists them:
// "VEL_0.DAT VEL_1.DAT", "VEL_0.DAT ... VEL_9.DAT", or with a failure
// "9 of the 10 histograms VEL_0.DAT ... VEL_9.DAT"; "" when none was.
// Past 65536 the numbers come round again, and the count says so:
// "70000 histograms VEL_n.DAT (...)".
std::string histogram_files_text(std::int64_t written, std::int64_t pressed);

}  // namespace particulas
