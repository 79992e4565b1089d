/*
 * Works out when the next pass may start, from an origin that pairs a time with the passes run by
 * then. A new pace, a pause or too long a lag moves the origin to the caller's present time and
 * count.
 */
#include "6-run/pace.h"

#include <limits>

namespace particulas {

namespace {

void restart(Pace& pace, double now, long passes) {
    pace.origin_time = now;
    pace.origin_passes = passes;
}

bool change_to(Pace& pace, double set, double now, long passes) {
    if (set == pace.set) return false;
    pace.set = set;
    restart(pace, now, passes);
    return true;
}

}  // namespace

void start_pace(Pace& pace, double set, double now, long passes) {
    pace = Pace{};
    pace.set = set;
    restart(pace, now, passes);
}

double next_pass_due(Pace& pace, double now, long passes) {
    // Asked before the flat-out case, as a flat-out run can be paused too.
    if (pace.paused) return std::numeric_limits<double>::infinity();
    if (pace.set <= 0) return now;
    // Each pass's time from the origin, never by adding intervals up, so
    // that no rounding piles up over a long run.
    const double due = pace.origin_time + static_cast<double>(passes - pace.origin_passes) / pace.set;
    // At 200 a second, 50 passes past the origin are due 0.25 s after it; asked at 0.6 s, the lag
    // is 0.35 and the schedule restarts.
    if (now - due > kLargestLag) {
        pace.origin_time = now;
        pace.origin_passes = passes;
        return now;
    }
    return due;
}

bool pace_faster(Pace& pace, double now, long passes) {
    if (pace.set <= 0) return false;
    for (const double step : kPaceSteps) {
        if (step > pace.set) return change_to(pace, step, now, passes);
    }
    return change_to(pace, 0, now, passes);
}

bool pace_slower(Pace& pace, double now, long passes) {
    // Flat out is stored as 0, below every step, so it needs its own way down, to 2000.
    if (pace.set <= 0) return change_to(pace, kPaceSteps[std::size(kPaceSteps) - 1], now, passes);
    for (auto step = std::rbegin(kPaceSteps); step != std::rend(kPaceSteps); ++step) {
        if (*step < pace.set) return change_to(pace, *step, now, passes);
    }
    return false;
}

void toggle_pause(Pace& pace, double now, long passes) {
    pace.paused = !pace.paused;
    // A pause is no lag to make up.
    restart(pace, now, passes);
}

}  // namespace particulas
