// What the process settles with the system before it opens anything, so
// that a failure to write is always one the program sees and can name.
#pragma once

namespace particulas {

// Opens /dev/null on whichever of descriptors 0, 1 and 2 is closed.  A
// program started with, say, stderr closed would otherwise hand descriptor 2
// to the first file it opens, and every message meant for stderr would land
// in that data file.  Called first thing in main, before any file is opened.
void fill_standard_descriptors();

// Ignores SIGPIPE and SIGXFSZ.  Their default action ends the process
// without a word: a FIFO whose reader left, or a file that reached the
// process's size limit (ulimit -f), would kill the run with its other files
// open.  Ignored, they turn into the write errors EPIPE and EFBIG, which the
// files report as any other.  Called from main before any file is written.
void ignore_write_signals();

}  // namespace particulas
