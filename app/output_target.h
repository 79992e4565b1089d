// Whether the files a run is asked to write by name (--screenshot,
// --screenshot-window, --record, --table) can be written where they are
// aimed.  The picture is written last, over whatever is there: aimed at
// pvt.dat it would replace the run's data with a PNG.  A table aimed at its
// own record would interleave the two.  Such names are refused up front.
#pragma once

#include <string>
#include <sys/stat.h>

#include "app/cli.h"

namespace particulas {

// The name of the data file in the current folder that `path` leads to
// ("pressao.dat", "pvt.dat", "VEL_n.DAT", the list of an earlier run's
// histograms), or "" when it leads to none.  The same file under another
// spelling counts: another path to this folder, a link, a symbolic link, a
// hard link.
std::string data_file_at(const std::string& path);

// Whether `a` and `b` lead to the same file, one that exists (the same
// inode) or one yet to be made (the same name in the same folder, through
// whatever symbolic links lead there).
bool same_file_at(const std::string& a, const std::string& b);

// What is wrong with the names of the files the run is asked to write, as
// they stand in the run's folder; "" when nothing is: one of them names a
// data file, the record being replayed (`replayed`, when there is one: it
// is read already, and must not be overwritten), or the same file as
// another.  Called by the program's start-up, in the run's folder.
std::string output_clash(const Options& options, const struct stat* replayed);

}  // namespace particulas
