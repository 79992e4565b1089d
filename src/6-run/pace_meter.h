// The pace a run actually reaches, in sweeps a second, for what shows the
// run while it goes on.  One pass is one sweep, so passes are what is
// counted.
#pragma once

namespace particulas {

// Counted over at least half a second of the steady clock, so that the
// figure neither jitters from one frame to the next nor lags far behind a
// change of pace.
inline constexpr double kPaceInterval = 0.5;  // seconds

struct PaceMeter {
    bool started = false;
    double since = 0;      // the clock when the interval being counted began
    long passes_then = 0;  // the passes run by then
    double pace = 0;       // sweeps a second; 0 until first known
};

// Notes that `passes` passes have run by `now` (steady seconds) and returns
// the pace reached: the first figure as soon as any time has passed, then a
// new one each time an interval of kPaceInterval ends.
double note_pace(PaceMeter& meter, long passes, double now);

}  // namespace particulas
