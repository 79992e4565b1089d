// The whole program, around a sweep it is given, in four steps:
//
//   parse   the command line (7-desktop/cli.h); --help and --version end here
//   start   the record to replay read, the run's folder entered, the names
//           of its files checked, the window begun (or, with --headless,
//           the terminal as its keyboard) and the run started (6-run/run.h)
//   run     the desktop loop (7-desktop/desktop_loop.h) until the run ends
//   finish  the run's files closed, the screenshots and the summary
//           written, the window closed
//
// Called once, by the `main` of each program: 7-desktop/main.cpp
// (particulas, the fast sweep) and 7-desktop/main_plain.cpp
// (particulas-plain, the plain step that defines every move).  Nothing else
// differs between the two.
#pragma once

#include "6-run/run.h"

namespace particulas {

// Returns the exit status, one of 7-desktop/exit_status.h's.  Memory that
// runs out anywhere in the four steps ends the run there as on ESC, with a
// status of its own (kStatusOutOfMemory).
int run_program(int argc, char** argv, const Sweep& sweep);

}  // namespace particulas
