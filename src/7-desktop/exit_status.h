// The statuses the program ends with: the one list.  --help (7-desktop/cli.cpp),
// the manual page (doc/particulas.1, EXIT STATUS) and the README say the
// same; tests/tools/man_test.sh holds the manual page and --help to the
// same numbers.
#pragma once

namespace particulas {

inline constexpr int kStatusOk = 0;
// A data file, a screenshot, the table or the record could not be written,
// or a data file was removed or replaced while the run wrote it; the run
// went on without that file, which was named once on stderr.
inline constexpr int kStatusFileFailed = 1;
// A bad command line: an option or its value, an argument that is no
// option; a --screenshot,
// --screenshot-window, --record or --table naming one of the run's own
// files, another of them or the record being replayed; a record that cannot
// be read or is malformed; an output folder that cannot be made; data
// files in the run's folder that are one file, or the record being
// replayed.  No run starts and no file is touched.
inline constexpr int kStatusBadCommandLine = 2;
// Another run is writing its files in this folder; this one did not start.
inline constexpr int kStatusFolderInUse = 3;
// The display went away during the run, which then ended as on ESC with
// every file complete.  A file that also failed still gives 1: the data
// come first.
inline constexpr int kStatusLostDisplay = 4;
// The system gave the program no more memory: the run ended there as on
// ESC, every file it had begun complete (no screenshot is drawn), or it
// never began and no file was touched.  A status of its own, as 4 has:
// the run is shorter than it was asked to be, or did not start, and no
// other status says that (1 promises that the run went on).
inline constexpr int kStatusOutOfMemory = 5;
// No window could be opened: no display, a display that did not answer in
// time (or a stop signal while waiting for it), a build without a window.
// No file is written.
inline constexpr int kStatusNoWindow = 255;

}  // namespace particulas
