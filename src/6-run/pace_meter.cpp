/*
 * Turns a running count of passes into a rate, all state kept in the caller's meter.
 */
#include "6-run/pace_meter.h"

namespace particulas {

double note_pace(PaceMeter& meter, long passes, double now) {
    if (!meter.started) {
        meter.started = true;
        meter.since = now;
        meter.passes_then = passes;
        return meter.pace;
    }
    const double elapsed = now - meter.since;
    // The first figure needs no full interval: 5 passes in 0.1 s give 50.
    const bool first = meter.pace == 0 && elapsed > 0 && passes > meter.passes_then;
    if (first || elapsed >= kPaceInterval) {
        meter.pace = static_cast<double>(passes - meter.passes_then) / elapsed;
        meter.since = now;
        meter.passes_then = passes;
    }
    return meter.pace;
}

}  // namespace particulas
