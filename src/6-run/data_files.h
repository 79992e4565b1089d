// The two data files of the model: "pressao.dat" (measurement number and
// the three pressures) and "pvt.dat" (P.V/T), one line each per
// measurement.  Fields are separated by " ; ", lines end in CR LF, numbers
// are the text of gcvt() (2-sim/data_format.h), there is no header line.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "2-sim/gas.h"
#include "5-os/folder_lock.h"
#include "5-os/text_file.h"
#include "6-run/file_faults.h"

namespace particulas {

inline constexpr int kLineBuffer = 200;
inline constexpr const char* kPressureFile = "pressao.dat";
inline constexpr const char* kPvtFile = "pvt.dat";

// The line buffers every record and every histogram line is built in; the
// measurement and the histogram never run at once, so they share them.
struct LineBuffers {
    char texto[kLineBuffer] = "";
    char txtaux[kLineBuffer] = "";
};

struct DataFiles {
    FolderLock folder;  // the current folder, the run's
    TextFile arquivo;   // "pressao.dat"
    TextFile arqPVT;    // "pvt.dat"
    LineBuffers lines;
};

// Which of "pressao.dat" and "pvt.dat" in the current folder hold records
// of an earlier run (regular files that are not empty), which
// open_data_files() then empties, as every run has; in that order.
std::vector<std::string> data_files_with_records();
// What a run says of them once it has emptied them: "held pressao.dat and
// pvt.dat of an earlier run, ...", after the folder's name.
std::string emptied_note(const std::vector<std::string>& names);

// Creates or empties "pressao.dat", then "pvt.dat", in the current folder.
// Two runs never write one folder's files at once: the folder is locked
// first, and held until release_folder(), whatever becomes of its files;
// then "pressao.dat", as every version of the program has locked it, until
// it is closed.  False, with nothing opened or emptied and no lock kept,
// when another run holds either lock.
bool open_data_files(DataFiles& files, FileFaults& faults);
// The two lines of the measurement just made: pressao.dat's in `texto`,
// pvt.dat's in `txtaux`.
void build_records(const Gas& gas, LineBuffers& lines);
// Appends them to the two files, each on disk at once.
void write_records(DataFiles& files, FileFaults& faults, const LineBuffers& lines);
// Closes "pressao.dat", then "pvt.dat"; every record is then on disk.
void close_data_files(DataFiles& files, FileFaults& faults);
// Lets another run have the folder: the run's last file is closed.
void release_folder(DataFiles& files);

// Whether `name` is one the run writes in its folder: "pressao.dat",
// "pvt.dat", the name of a histogram, VEL_n.DAT with n from -32768 to
// 32767 as the histogram writes it, or the list of an earlier run's
// histograms.
bool is_data_file_name(std::string_view name);

// Appends `text` to a line buffer, never past its end.
void append(char (&buffer)[kLineBuffer], const char* text);

}  // namespace particulas
