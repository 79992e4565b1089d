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
// The passes, their order and their ends are the run's (6-run/run.h); this
// loop adds the wait before each pass and the frame after it.  What it
// needs of the machine comes through two small interfaces, so that a test
// drives it with a clock of its own: the program (7-desktop/program.cpp)
// gives it the steady clock and its waits, and watches the signals, the
// window and the terminal's status line.  A browser drives the same run
// from its own animation frames, without this loop (7-web/page_api.cpp).
#pragma once

#include <optional>
#include <string>

#include "3-canvas/frame.h"
#include "5-os/wait.h"
#include "6-run/run.h"

namespace particulas {

// The clock the loop paces the passes by, and its waits.
class DesktopClock {
public:
    virtual ~DesktopClock() = default;
    // Seconds on a steady clock.
    virtual double now() = 0;
    // A round of looking at what may have come (keys, a stop, a window
    // ready for a frame) begins: whatever comes after this ends the next
    // wait at once.
    virtual void look() {}
    // Sleeps until `until` at most, less when something comes.
    virtual void wait_until(double until) = 0;
};

// The machine's steady clock, and waits that a wake of `wakeup` (may be
// null), input on `input_fd` (-1 for none) or a signal end early.
class SteadyClock final : public DesktopClock {
public:
    SteadyClock(Wakeup* wakeup, int input_fd) : wakeup_(wakeup), input_fd_(input_fd) {}
    double now() override;
    void look() override;
    void wait_until(double until) override;

private:
    Wakeup* wakeup_;
    int input_fd_;
};

// Why a run ends from outside it, and in the summary's words.
struct RunStop {
    RunEndCause cause = RunEndCause::window;
    std::string ended_by;
};

// What else the loop looks at besides the run and the window.
class RunWatcher {
public:
    virtual ~RunWatcher() = default;
    // Asked after every pass's key poll and in every wait: why the run is
    // to end now (a signal, the window closed, lost, or never open), or
    // nullopt while it goes on.
    virtual std::optional<RunStop> stop_requested() = 0;
    // Called at the end of every pass that goes on (a terminal's status
    // line).
    virtual void after_pass(const Run& run) = 0;
    // Called in every round of a wait for the next pass, once the front
    // end's keys (a pause among them) are taken.
    virtual void waiting(const Run& /*run*/) {}
};

// Runs passes of a started run until it ends: ESC, its last pass, or a stop
// from `watcher` (one before the first pass ends it at 0).  Frames go to
// `window`; nullptr when nobody sees them (a headless run).
void run_desktop(Run& run, DesktopClock& clock, RunWatcher& watcher, FrameSink* window);

}  // namespace particulas
