/*
 * Feeds note_pace series of pass counts and clock times and checks the pace it returns after each;
 * the times are handed in, so no case waits on a real clock.
 */
#include "6-run/pace_meter.h"

#include <gtest/gtest.h>

#include <vector>

namespace particulas {
namespace {

// The pace reached after a series of notes (passes run by then, clock).
TEST(PaceMeter, CountsPassesOverHalfASecond) {
    struct Note {
        long passes;
        double now;
        double pace;  // what the note returns
    };
    struct Case {
        const char* what;
        std::vector<Note> notes;
    };
    // In the fifth case 5 passes in 0.025 s give 200, and the next figure counts from that note:
    // 500 more in 0.5 s give 1000.
    const Case cases[] = {
        {"nothing is known from one note", {{0, 10.0, 0}}},
        {"nor while no pass has run", {{0, 10.0, 0}, {0, 10.1, 0}}},
        {"the first figure comes at once", {{0, 10.0, 0}, {5, 10.025, 200}}},
        {"then it holds for half a second", {{0, 10.0, 0}, {5, 10.025, 200}, {60, 10.25, 200}, {105, 10.525, 200}}},
        {"and is counted over that half second", {{0, 10.0, 0}, {5, 10.025, 200}, {505, 10.525, 1000}}},
        {"a standstill shows as 0", {{0, 10.0, 0}, {5, 10.025, 200}, {5, 10.525, 0}}},
        {"an end of run gives the mean over it", {{0, 10.0, 0}, {3000, 13.0, 1000}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new meter for each case, as it carries the earlier notes forward.
        PaceMeter meter;
        for (const Note& note : c.notes) {
            // The tolerance scales with the pace, so an expected 0 must be met exactly.
            EXPECT_NEAR(note_pace(meter, note.passes, note.now), note.pace, 1e-9 * note.pace) << note.now;
        }
    }
}

}  // namespace
}  // namespace particulas
