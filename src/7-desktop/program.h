// The whole program, start-up to shut-down, around a sweep it is given:
// reads the command line, chooses the screen (a window, with the panel
// beside the picture, or the in-memory picture with --headless), the seed
// and the scripted keys, opens the data files, hands everything to the run
// loop, and closes all in order.
//
// Called once, by the `main` of each program: 7-desktop/main.cpp (particulas, the
// fast sweep) and 7-desktop/main_plain.cpp (particulas-plain, the plain step that
// defines every move).  Nothing else differs between the two.
#pragma once

#include "6-run/run_loop.h"

namespace particulas {

// Returns the exit status, one of 7-desktop/exit_status.h's.
int run_program(int argc, char** argv, const Sweep& sweep);

}  // namespace particulas
