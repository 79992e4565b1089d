// The front end's keys acting on what the desktop loop and the page keep:
// a change of pace, or a pause, counts the pace reached afresh and counts
// as a change a frame shows; a key that changes nothing counts nothing.
#include <gtest/gtest.h>

#include "6-run/front_state.h"

namespace particulas {
namespace {

TEST(FrontState, KeysChangeThePaceThePanelAndTheCountOfChanges) {
    struct Case {
        const char* what;
        double start;  // the pace set at the start
        FrontKey key;
        double set;  // the pace set after the key
        bool paused;
        bool panel;
        bool meter_restarted;
        std::uint64_t changes;
    };
    const Case cases[] = {
        {"+ steps up", 200, FrontKey::Faster, 500, false, true, true, 1},
        {"- steps down", 200, FrontKey::Slower, 100, false, true, true, 1},
        {"- at the slowest changes nothing", 20, FrontKey::Slower, 20, false, true, false, 0},
        {"+ flat out changes nothing", 0, FrontKey::Faster, 0, false, true, false, 0},
        {"Space pauses", 200, FrontKey::Pause, 200, true, true, true, 1},
        {"Tab hides the panel and leaves the pace", 200, FrontKey::Panel, 200, false, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrontState front;
        start_front(front, c.start, 0.0, 0);
        note_pace_reached(front, 0.1, 20);  // a first figure: 200 sweeps a second
        ASSERT_EQ(front.reached, 200);
        const std::uint64_t before = front.changes;
        take_front_key(front, c.key, 1.0, 200);
        EXPECT_EQ(front.pace.set, c.set);
        EXPECT_EQ(front.pace.paused, c.paused);
        EXPECT_EQ(front.panel, c.panel);
        EXPECT_EQ(front.reached, c.meter_restarted ? 0 : 200) << "the pace reached at the old pace is forgotten";
        EXPECT_EQ(front.changes - before, c.changes);
    }
}

// Paused, nothing is counted: the pace reached stays as it was shown.
TEST(FrontState, NothingIsCountedWhilePaused) {
    FrontState front;
    start_front(front, 200, 0.0, 0);
    take_front_key(front, FrontKey::Pause, 0.0, 0);
    const std::uint64_t changes = front.changes;
    note_pace_reached(front, 0.1, 0);
    note_pace_reached(front, 5.0, 0);
    EXPECT_EQ(front.reached, 0);
    EXPECT_EQ(front.changes, changes);
}

}  // namespace
}  // namespace particulas
