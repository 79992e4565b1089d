// The pace of a run as the person watching it sets it: a number of sweeps a
// second, or none at all (flat out), or paused.  (The pace the run really
// reaches is counted by 6-run/pace_meter.h.)
//
// Plain data and arithmetic on it.  Times are seconds on a steady clock the
// caller reads and hands in: nothing here reads a clock or waits, so a
// desktop loop, a browser's animation frame and a test drive it alike.
#pragma once

#include <iterator>

namespace particulas {

// The steps + and - go through, slowest first; past the last, flat out.
inline constexpr double kPaceSteps[] = {20, 50, 100, 200, 500, 1000, 2000};
// A window starts here: the piston moves 10 units a second and crosses the
// box in about 28 s, which the eye can follow.
inline constexpr double kWindowPace = 200;
// What --pace accepts.  Slower than one sweep in 1000 s shows nothing; faster
// than a million a second is beyond any machine, and flat out is `max`.
inline constexpr double kSlowestPace = 0.001;
inline constexpr double kFastestPace = 1e6;
// A run this far behind its schedule starts the schedule afresh, instead of
// rushing through the passes it missed (after a stall, or at a pace the
// machine cannot reach).
inline constexpr double kLargestLag = 0.25;

struct Pace {
    double set = 0;       // sweeps a second; 0: as fast as the machine goes
    bool paused = false;  // no pass runs until Space again

    // The schedule: `origin_passes` had run at `origin_time`, and the passes
    // after them are due 1/set apart, the first at once.
    double origin_time = 0;
    long origin_passes = 0;
};

// A pace of `set` sweeps a second (0: flat out) from `now`, when `passes`
// have run.
void start_pace(Pace& pace, double set, double now, long passes);

// When the pass after `passes` may start: at once when flat out, never
// while paused (+infinity).  A schedule more than kLargestLag behind is
// started afresh from `now`.
double next_pass_due(Pace& pace, double now, long passes);

// The next step up (flat out after 2000, and flat out stays) or down
// (nothing below 20: the pace stays); a pace between steps goes to the
// step beyond it.  Space pauses and resumes.  Each change starts the
// schedule afresh, so the next pass comes at once.  True when something
// changed.
bool pace_faster(Pace& pace, double now, long passes);
bool pace_slower(Pace& pace, double now, long passes);
void toggle_pause(Pace& pace, double now, long passes);

}  // namespace particulas
