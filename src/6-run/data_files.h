// The files a run writes: "pressao.dat" (measurement number and the three
// pressures) and "pvt.dat" (P.V/T), one line each per measurement, and the
// velocity histograms VEL_n.DAT.  Fields are separated by " ; ", lines end
// in CR LF, numbers are the text of gcvt() (2-sim/data_format.h), there is no
// header line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "6-run/earlier_histograms.h"
#include "5-os/text_file.h"
#include "2-sim/data_format.h"
#include "2-sim/gas.h"

namespace particulas {

inline constexpr int kLineBuffer = 200;
inline constexpr const char* kPressureFile = "pressao.dat";
inline constexpr const char* kPvtFile = "pvt.dat";

struct DataFiles {
    TextFile arquivo;  // "pressao.dat"
    TextFile arqPVT;   // "pvt.dat"
    // Line buffers every record and file name is built in; the measurement
    // and the histogram never run at once, so they share them.
    char texto[kLineBuffer] = "";
    char txtaux[kLineBuffer] = "";

    // Where a file that cannot be written is named, once per file.
    std::FILE* messages = stderr;
    // Called before a message is written there (a status line on the same
    // terminal makes way for it).
    std::function<void()> before_message;
    // The folder the files are in, as the user named it ("out/run1/"), so
    // that a message names a file as the user would; empty for the
    // current folder.
    std::string folder;
    bool pressure_reported = false;
    bool pvt_reported = false;
    // Some file could not be created or written: the run ends with status 1.
    bool failed = false;

    // For what shows the run while it goes on: the last histogram file
    // written whole, and the last one that could not be, until a later one
    // is written whole.  Empty when there is none.
    std::string last_histogram;
    std::string failing_histogram;
    // The run's other files (the table, the record), once opened: what
    // shows the run names them too when they cannot be written.
    std::vector<const TextFile*> others;

    // Histogram files written whole in this run.
    std::int32_t histograms = 0;
    // Histograms of an earlier run that this one has not yet replaced.
    EarlierHistograms earlier;

    // While the run's files wait to be opened (the window that decides
    // whether there is a run at all is still opening), every write of the
    // run waits here in order, with the text it writes, and nothing reaches
    // the disk; write_held() writes them once the files are open.
    bool holding = false;
    std::vector<std::function<void()>> held;
};

// write(carried...) now, or, while the files are held, once they are open,
// with copies of `carried` taken now: the run moves on meanwhile.  Made at
// once it copies nothing, so that a long run's memory stays flat.
template <class Write, class... Carried>
void write_or_hold(DataFiles& files, Write&& write, const Carried&... carried) {
    if (files.holding) {
        files.held.emplace_back([write = std::forward<Write>(write), carried...] { write(carried...); });
    } else {
        write(carried...);
    }
}
// The held writes, in the order they were made; from here on every write
// is made at once.
void write_held(DataFiles& files);

// Creates or empties "pressao.dat", then "pvt.dat", in the current folder.
// "pressao.dat" is locked first and stays locked until it is closed, so
// that two runs never write one folder's files at once.  False, with
// nothing opened or emptied, when another run holds that lock.
bool open_data_files(DataFiles& files);
// Appends the records of the measurement just made.
void write_records(const Gas& gas, DataFiles& files);
// Closes "pressao.dat", then "pvt.dat"; every record is then on disk.
void close_data_files(DataFiles& files);

// The names of the files that cannot be written now: "pressao.dat" and
// "pvt.dat" once they have failed (they stay failed for the run), the
// table and the record likewise, then the histogram in
// files.failing_histogram.
std::vector<std::string> failing_files(const DataFiles& files);

// Says once on `files.messages` that `file` could not be written, why, and
// what becomes of it (`outcome`: the rest of the message).
void report_failure(DataFiles& files, const TextFile& file, bool& reported,
                    const char* outcome = "the run goes on without it");

// Whether `name` is one the run writes in its folder: "pressao.dat",
// "pvt.dat", the name of a histogram, VEL_n.DAT with n from -32768 to
// 32767 as the histogram writes it, or the list of an earlier run's
// histograms.
bool is_data_file_name(std::string_view name);

// Appends `text` to a line buffer, never past its end.
void append(char (&buffer)[kLineBuffer], const char* text);

}  // namespace particulas
