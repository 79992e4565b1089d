// What a front end keeps beside the run and acts on with its own keys
// (5-os/front_keys.h: + - Space Tab): the pace set or paused
// (6-run/pace.h), the pace reached (6-run/pace_meter.h) and whether the panel
// is shown.  None of it reaches the gas or the files.
//
// Kept by the run (6-run/run.h), to which each front end hands its keys
// and its clock's time; the panel is drawn from it.
#pragma once

#include <cstdint>

#include "5-os/front_keys.h"
#include "6-run/pace.h"
#include "6-run/pace_meter.h"

namespace particulas {

struct FrontState {
    Pace pace;            // the pace set, or paused
    PaceMeter meter;      // counts the pace reached, started afresh at each change
    double reached = 0;   // sweeps a second reached; 0 while not known
    bool panel = true;    // the panel beside the picture; Tab flips it
    // Counts the changes of the above that a frame may show (a pace key,
    // the pace reached counted anew, Tab): a front end that shows frames
    // only when they differ compares it with the count of its last frame.
    std::uint64_t changes = 0;
};

// The pace `set` (sweeps a second, 0 flat out) from `now`, when `passes`
// have run, and the pace reached counted from there.
void start_front(FrontState& front, double set, double now, long passes);

// Acts on one front key at `now`: + and - step the pace, Space pauses and
// resumes, Tab shows or hides the panel.  A change of pace, or a pause,
// starts the count of the pace reached afresh, since the pace reached at
// the old pace, or across a pause, says nothing of the new one.
void take_front_key(FrontState& front, FrontKey key, double now, long passes);

// Acts on each of `keys` in turn, as they came: what a front end does with
// the keys its keyboard handed over since it last looked.
void take_front_keys(FrontState& front, const FrontKeyQueue& keys, double now, long passes);

// Counts the pace reached with `passes` run by `now`; nothing while paused.
void note_pace_reached(FrontState& front, double now, long passes);

}  // namespace particulas
