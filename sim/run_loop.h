// The life of a run after start-up: passes without end, each of which may
// redraw the box, always runs one sweep and reads at most one key code.
//
//   H, h  write a velocity histogram VEL_<numero_arquivo>.DAT
//   I, i  reverse the piston
//   ESC   end the run
//
// Any other code is consumed and ignored.  A key without a character code
// arrives as 0 and then its scan code, each handled on a pass of its own, so
// Up (72) acts as H and PgUp (73) as I, as on the console.
#pragma once

#include <functional>

#include "measure/data_files.h"
#include "measure/readings.h"
#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "sim/gas.h"

namespace particulas {

inline constexpr int kKeyH = 72, kKeyh = 104, kKeyI = 73, kKeyi = 105, kKeyEsc = 27;

struct RunOptions {
    // End the run after this pass, as if ESC were read in its key poll
    // (after any key read in that poll is handled).  0: no limit.
    long max_passes = 0;
    // At most this many sweeps a second, spread evenly; 0: flat out.
    double pace = 0;
    // Asked after every pass's key poll: true ends the run as ESC does
    // (a signal arrived, the window was closed).
    std::function<bool()> stop_requested;
};

// Advances the gas by one sweep; true when a measurement was made and its
// records are due.  The program passes the fast sweep with its cache, the
// plain-step program `plain_sweep` (sim/step.h).
using Sweep = std::function<bool(Gas&)>;

// How far the run has come, kept up to date by the run loop for whatever
// shows the run while it goes on.
struct RunProgress {
    long pass = 0;  // the pass under way, counting from 1; 0 before the first
};

struct RunIO {
    Keyboard& keyboard;
    DataFiles& files;
    // The picture the box view is drawn on; nullptr when nobody can see it.
    Graphics* screen = nullptr;
    // Every measurement is added here as it is made, after its records are
    // written; nullptr when nobody reads them.
    Readings* readings = nullptr;
    RunProgress* progress = nullptr;
};

// Runs passes until ESC (or an end from `options`), each with one `sweep`.
// Returns the number of passes run.
long run_passes(Gas& gas, const Sweep& sweep, RunIO& io, const RunOptions& options);

// Acts on one key code as the key poll does.  True for ESC.
bool handle_key(Gas& gas, DataFiles& files, int code);

}  // namespace particulas
