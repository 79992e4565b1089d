// Whether the files a run is asked to write by name (--screenshot,
// --screenshot-window, --record, --table, --summary) can be written where
// they are aimed.  The picture is written last, over whatever is there:
// aimed at pvt.dat it would replace the run's data with a PNG.  A table
// aimed at its own record would interleave the two.  Such names are
// refused up front.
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

}  // namespace particulas
