// Whether the files a run is asked to write by name (--screenshot,
// --screenshot-window, --record, --table, --summary) can be written where
// they are aimed.  The picture is written last, over whatever is there:
// aimed at pvt.dat it would replace the run's data with a PNG.  A table
// aimed at its own record would interleave the two.  Such names are
// refused up front, and so are data files in the folder that lead to one
// another.
#pragma once

#include <span>
#include <string>
#include <sys/stat.h>

namespace particulas {

// A file the run is asked to write by name, and the option that names it.
struct NamedOutput {
    const char* option;  // "--table"
    std::string path;    // "" when the option was not given
};

// What is wrong with the names of the files the run is asked to write, as
// they stand in the run's folder; "" when nothing is: one of them names a
// data file, the record being replayed (`replayed`, when there is one: it
// is read already, and must not be overwritten), or the same file as
// another.  Called by the program's start-up, in the run's folder.
std::string output_clash(std::span<const NamedOutput> outputs, const struct stat* replayed);

// What is wrong with the run's data files as they stand in the run's
// folder (`folder_named`: "this folder", "the folder 'out'"), as the line
// that says so; "" when nothing is: two of them are one file (a symbolic
// link from one to the other, to be made or there, a hard link, two links
// to one file elsewhere), or one is the record being replayed, read
// already from `replay_name` (`replayed`): the run would write both into
// one file.  Only files count, not a device or a FIFO they lead to.  Every
// histogram's name there counts, as the keys decide how many the run
// writes.
std::string data_file_clash(const std::string& folder_named, const struct stat* replayed,
                            const std::string& replay_name);

}  // namespace particulas
