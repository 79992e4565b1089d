/*
 * Applies front keys and clock readings to the pace, its meter and the panel flag, raising
 * `changes` when a frame may differ. A changed pace discards the old meter, so the two never mix.
 */
#include "6-run/front_state.h"

namespace particulas {

namespace {

void restart_meter(FrontState& front, double now, long passes) {
    front.meter = PaceMeter{};
    front.reached = note_pace(front.meter, passes, now);
}

}  // namespace

void start_front(FrontState& front, double set, double now, long passes) {
    start_pace(front.pace, set, now, passes);
    restart_meter(front, now, passes);
}

void take_front_key(FrontState& front, FrontKey key, double now, long passes) {
    // Stays true for Pause, which returns nothing; the two pace steps overwrite it with their own
    // result.
    bool pace_changed = true;
    switch (key) {
        case FrontKey::Faster: pace_changed = pace_faster(front.pace, now, passes); break;
        case FrontKey::Slower: pace_changed = pace_slower(front.pace, now, passes); break;
        case FrontKey::Pause: toggle_pause(front.pace, now, passes); break;
        case FrontKey::Panel:
            front.panel = !front.panel;
            // Counted here because the block below is skipped: flipping the panel must not restart
            // the meter.
            ++front.changes;
            pace_changed = false;
            break;
        // The gas's events: the keyboard takes them for the key poll.
        case FrontKey::Heat:
        case FrontKey::Cool: pace_changed = false; break;
    }
    if (pace_changed) {
        restart_meter(front, now, passes);
        ++front.changes;
    }
}

void take_front_keys(FrontState& front, const FrontKeyQueue& keys, double now, long passes) {
    for (const FrontKey key : keys) take_front_key(front, key, now, passes);
}

void note_pace_reached(FrontState& front, double now, long passes) {
    if (front.pace.paused) return;
    const double reached = note_pace(front.meter, passes, now);
    // An unchanged reading leaves `changes` alone, so a front end comparing counts needs no new
    // frame.
    if (reached != front.reached) {
        front.reached = reached;
        ++front.changes;
    }
}

}  // namespace particulas
