// The statuses the program ends with, as --help and the manual page give them.
#pragma once

namespace particulas {

inline constexpr int kStatusOk = 0;
// A data file (or the screenshot) could not be written; the run went on.
inline constexpr int kStatusFileFailed = 1;
inline constexpr int kStatusBadCommandLine = 2;
// Another run is writing its files in this folder; this one did not start.
inline constexpr int kStatusFolderInUse = 3;
// The display went away during the run, which then ended as on ESC with
// every file complete.  A file that also failed still gives 1: the data
// come first.
inline constexpr int kStatusLostDisplay = 4;
inline constexpr int kStatusNoWindow = 255;

}  // namespace particulas
