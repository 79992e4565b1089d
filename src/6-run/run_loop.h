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
//
// One pass is `run_pass`, and nothing in it waits: whoever drives the run
// (the desktop loop with its pace and its window, a browser's animation
// frame, a test) decides when the next one comes.
#pragma once

#include <functional>

#include "4-view/box_view.h"
#include "6-run/data_files.h"
#include "2-sim/readings.h"
#include "6-run/table_file.h"
#include "6-run/keyboard.h"
#include "2-sim/gas.h"
#include "6-run/run_record.h"

namespace particulas {

inline constexpr int kKeyH = 72, kKeyh = 104, kKeyI = 73, kKeyi = 105, kKeyEsc = 27;

// Advances the gas by one sweep; true when a measurement was made and its
// records are due.  The program passes the fast sweep with its cache, the
// plain-step program `plain_sweep` (2-sim/step.h).
using Sweep = std::function<bool(Gas&)>;

// How far the run has come, kept up to date by the run loop for whatever
// shows the run while it goes on.
struct RunProgress {
    long pass = 0;  // the pass under way, counting from 1; 0 before the first
};

struct RunIO {
    Keyboard& keyboard;
    DataFiles& files;
    // Where a redraw pass keeps what the picture needs; nullptr when nobody
    // can see the picture.  The box is drawn from it by whoever shows it.
    BoxSnapshot* box = nullptr;
    // Every measurement is added to the readings and written to the table,
    // each when there, as it is made, after its records are written.
    Readings* readings = nullptr;
    RunProgress* progress = nullptr;
    TableFile* table = nullptr;
    // Takes every key code as it enters the buffer.
    RecordFile* record = nullptr;
};

// Pass number `pass` (counting from 1): count it in `h` and, on every
// tenth, keep the box as the previous sweep left it; one sweep, with its
// records when a measurement falls due; one key code at most.  True when
// the pass read ESC.
bool run_pass(Gas& gas, const Sweep& sweep, RunIO& io, long pass);

struct RunOptions {
    // Asked before every pass, with the number of passes run so far: it
    // returns when the next pass is due (a paced run waits in it), or false
    // to end the run there as a stop request.  None: each pass at once.
    std::function<bool(long passes)> before_pass;
    // End the run after this pass, as if ESC were read in its key poll
    // (after any key read in that poll is handled).  0: no limit.
    long max_passes = 0;
    // Asked after every pass's key poll: true ends the run as ESC does
    // (a signal arrived, the window was closed).
    std::function<bool()> stop_requested;
    // Called at the end of every pass that goes on, with its number: for
    // what shows the run as it goes (a terminal's status line).
    std::function<void(long pass)> after_pass;
};

// The last pass of a run, and what ended it there.
struct RunEnd {
    long passes = 0;
    enum class By { esc, max_passes, stop_requested } by = By::esc;
};

// Runs passes until ESC (or an end from `options`): the one loop of a run,
// the desktop's (7-desktop/desktop_loop.cpp) and the tests' alike.
RunEnd run_passes(Gas& gas, const Sweep& sweep, RunIO& io, const RunOptions& options);

// Acts on one key code as the key poll does.  True for ESC.
bool handle_key(Gas& gas, DataFiles& files, int code);

}  // namespace particulas
