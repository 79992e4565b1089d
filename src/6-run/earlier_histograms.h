// Histograms of an earlier run in the folder a run starts in.  The run
// writes its own over them as its histograms take their numbers, as the
// program always has; until then they lie beside this run's files and look
// just like them.  So the run keeps their list in a file of its own,
//
//   earlier-histograms.txt     one name a line ("VEL_3.DAT"), after a few
//                              comment lines ('#') that say what it is
//
// written when the run starts, and removed when none is left (or there was
// none).  As one of them is overwritten its name is crossed out where it
// stands, the line made a comment ('#' and spaces) in one small write, so
// that each histogram costs the same however long the list; once more lines
// are crossed out than are left, the list is written again without them.
// Whoever reads the folder (particulas-plot) leaves the files it names out
// of this run.  The file is on disk as it changes, so it is right while the
// run goes on, and right after any end but a kill in the middle of a
// histogram (which then errs to the safe side: a new file still listed as
// old).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "5-os/text_file.h"
#include "6-run/file_faults.h"

namespace particulas {

inline constexpr const char* kEarlierHistogramsFile = "earlier-histograms.txt";

struct EarlierHistograms {
    std::vector<std::int16_t> numbers;  // found when the run began, in increasing order
    std::vector<off_t> line_at;         // where each one's line starts in the list; -1 once replaced
    std::size_t listed = 0;             // how many are still listed
    std::size_t crossed_out = 0;        // lines of the list as it stands that are crossed out
    TextFile list;                      // open while any is listed
};

// The number of a histogram's file name, spelled as the histogram spells
// it ("VEL_12.DAT", "VEL_-3.DAT"); nullopt for any other name.
std::optional<std::int16_t> histogram_number(std::string_view name);

// The histograms among `names` (the names in the run's folder), in
// increasing order.
std::vector<std::int16_t> histogram_numbers(const std::vector<std::string>& names);

// Keeps `numbers` as the histograms of an earlier run and writes their
// list; with none, removes a list left by an earlier run.  Called once, at
// start-up, after the data files are open.  A list that cannot be written
// is named once for the run.
void begin_earlier_histograms(EarlierHistograms& earlier, FileFaults& faults, std::vector<std::int16_t> numbers);

// Histogram `index` of this run has been written, or has failed and is
// gone: it is no longer an earlier run's.  Called by the histogram.
void earlier_histogram_replaced(EarlierHistograms& earlier, FileFaults& faults, std::int16_t index);

// The one line the program says about them, without its "particulas: ":
// "this folder holds 3 histograms of an earlier run, VEL_0.DAT to
// VEL_2.DAT: ...".
std::string earlier_histograms_note(const std::vector<std::int16_t>& numbers);

}  // namespace particulas
