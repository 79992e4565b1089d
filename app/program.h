// The whole program, start-up to shut-down, around a sweep it is given:
// reads the command line, chooses the screen (a window, with the panel
// beside the picture, or the in-memory picture with --headless), the seed
// and the scripted keys, opens the data files, hands everything to the run
// loop, and closes all in order.
//
// Called once, by the `main` of each program: app/main.cpp (particulas, the
// fast sweep) and app/main_plain.cpp (particulas-plain, the plain step that
// defines every move).  Nothing else differs between the two.
#pragma once

#include "sim/run_loop.h"

namespace particulas {

// Returns the exit status (app/exit_status.h): 0 when all went well, 1 when
// a data file or the screenshot could not be written, 2 for a bad command
// line, 3 when another run is writing in the folder, 4 when the display
// was lost during the run, 255 when no window could be opened.
int run_program(int argc, char** argv, const Sweep& sweep);

}  // namespace particulas
