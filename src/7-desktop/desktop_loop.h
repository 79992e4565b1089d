// The run on a desktop: passes at the pace the user sets, a sleep between
// them instead of a spin, a frame for the window whenever the window can
// take one and the picture has changed, and the front end's keys.
//
//   +      the next pace up: 20, 50, 100, 200, 500, 1000, 2000, flat out
//   -      the next pace down
//   Space  pause; again to resume
//   Tab    hide or show the panel beside the picture (FrontState::panel)
//
// (6-run/front_state.h acts on them.)
//
// These never reach the simulation: the passes, the files and the picture
// are those of the same run without them, only later.  While paused no pass
// runs, and the run's thread sleeps.  A wait, paced or paused, ends at once
// for a stop request (a signal, the window closed or lost) and for an ESC
// waiting in the key buffer: the passes then run on, unpaced, up to the
// key poll that reads it, as they would have.
//
// The passes and their ends are run_passes' (6-run/run_loop.h); this loop
// adds the wait before each pass and the frame after it.
//
// Called by 7-desktop/program.cpp, after start-up.  A browser drives the same
// passes (6-run/run_loop.h) and the same front state (6-run/front_state.h)
// from its own animation frames, without this loop.
#pragma once

#include <functional>

#include "3-canvas/frame.h"
#include "5-os/wait.h"
#include "6-run/front_state.h"
#include "6-run/run_loop.h"

namespace particulas {

// How the opening of the window stands, as Desktop::opening says it.
enum class Opening {
    under_way,  // the passes go on meanwhile
    done,       // the window is open, and the run's files with it
    failed,     // the run ends here: no window, or no files
};

struct Desktop {
    // Where frames go; nullptr when nobody sees them (a headless run).
    FrameSink* window = nullptr;
    // Draws the frame the window shows, from the box as the last redraw
    // pass kept it (RunIO::box) and from `front`.  Called only when the
    // window wants a frame and either has changed (BoxSnapshot::taken,
    // FrontState::changes, and the pass while the panel shows it).
    std::function<void(Frame& frame, const FrontState& front)> compose;
    // Ends every wait early: the window's wakeup, a terminal's descriptor.
    Wakeup* wakeup = nullptr;
    int input_fd = -1;
    // Asked after every pass and in every wait: true ends the run as ESC
    // does (a signal came, the window was closed or lost).
    std::function<bool()> stop_requested;
    // End after this pass, as if ESC were read in its key poll; 0: no end.
    long max_passes = 0;
    // Called at the end of every pass that goes on, with its number (a
    // terminal's status line).
    std::function<void(long pass)> after_pass;
    // Sweeps a second to start at; 0: flat out.
    double pace = 0;
    // While the window opens, asked before every pass and in every wait,
    // until it says done or failed; none: no window is opening.
    std::function<Opening()> opening;
};

// Runs passes until ESC or an end from `desktop`: the last pass, and what
// ended the run there (a stop request before the first pass ends it at 0).
RunEnd run_desktop(Gas& gas, const Sweep& sweep, RunIO& io, const Desktop& desktop, FrontState& front);

}  // namespace particulas
