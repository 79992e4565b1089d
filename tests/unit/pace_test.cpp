// The pace as the front end keeps it: times handed in, so every case is
// exact and instant.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "6-run/pace.h"

namespace particulas {
namespace {

// Passes are due 1/set apart from the start, the first at once; no pass is
// due before its time, and the schedule never drifts over a long run.
TEST(Pace, PassesAreDueEvenlyFromTheStart) {
    Pace pace;
    start_pace(pace, 200, 10.0, 0);
    EXPECT_EQ(next_pass_due(pace, 10.0, 0), 10.0);
    EXPECT_DOUBLE_EQ(next_pass_due(pace, 10.0, 1), 10.005);
    EXPECT_DOUBLE_EQ(next_pass_due(pace, 10.004, 1), 10.005);
    // --sweeps 400 at 200 a second: the last pass starts 1.995 s in.
    EXPECT_DOUBLE_EQ(next_pass_due(pace, 11.99, 399), 11.995);
    EXPECT_DOUBLE_EQ(next_pass_due(pace, 10.0 + 1e5, 20'000'000), 10.0 + 1e5);
}

TEST(Pace, FlatOutIsAlwaysDueAndAPauseNever) {
    Pace pace;
    start_pace(pace, 0, 5.0, 0);
    EXPECT_EQ(next_pass_due(pace, 5.0, 1000), 5.0);
    toggle_pause(pace, 6.0, 1000);
    EXPECT_TRUE(std::isinf(next_pass_due(pace, 7.0, 1000)));
    toggle_pause(pace, 8.0, 1000);
    EXPECT_EQ(next_pass_due(pace, 8.0, 1000), 8.0);
}

// A pause is not lag: after it the passes go on at the pace, from the
// moment of the resume, not in a rush to make up for it.
TEST(Pace, AResumeStartsTheScheduleAfresh) {
    Pace pace;
    start_pace(pace, 20, 0.0, 0);
    toggle_pause(pace, 0.3, 6);
    toggle_pause(pace, 100.0, 6);
    EXPECT_EQ(next_pass_due(pace, 100.0, 6), 100.0);
    EXPECT_DOUBLE_EQ(next_pass_due(pace, 100.0, 7), 100.05);
}

// Behind by more than kLargestLag (a stalled process, a pace the machine
// cannot keep), the run does not race through the passes it missed.
TEST(Pace, ARunFarBehindDoesNotRushToCatchUp) {
    Pace pace;
    start_pace(pace, 100, 0.0, 0);
    EXPECT_DOUBLE_EQ(next_pass_due(pace, 0.2, 10), 0.1) << "a little behind: the schedule holds";
    EXPECT_EQ(next_pass_due(pace, 2.0, 11), 2.0) << "far behind: due now";
    EXPECT_DOUBLE_EQ(next_pass_due(pace, 2.0, 12), 2.01) << "and on at the pace from there";
}

// + and - walk the steps, flat out beyond 2000; a pace between two steps
// goes to the step beyond it; nothing is slower than 20.
TEST(Pace, PlusAndMinusStepThroughThePaces) {
    struct Case {
        double from;
        bool faster;
        double to;
        bool changed;
    };
    const Case cases[] = {
        {200, true, 500, true},   {200, false, 100, true},  {20, false, 20, false}, {20, true, 50, true},
        {2000, true, 0, true},    {0, true, 0, false},      {0, false, 2000, true}, {300, true, 500, true},
        {300, false, 200, true},  {0.5, true, 20, true},    {0.5, false, 0.5, false}, {5000, true, 0, true},
        {5000, false, 2000, true}, {1e6, false, 2000, true},
    };
    for (const Case& c : cases) {
        Pace pace;
        start_pace(pace, c.from, 0.0, 0);
        const bool changed = c.faster ? pace_faster(pace, 1.0, 50) : pace_slower(pace, 1.0, 50);
        EXPECT_EQ(pace.set, c.to) << c.from << (c.faster ? " +" : " -");
        EXPECT_EQ(changed, c.changed) << c.from << (c.faster ? " +" : " -");
        // A change takes effect at once: the next pass is due now.
        if (c.changed && c.to > 0) {
            EXPECT_EQ(next_pass_due(pace, 1.0, 50), 1.0);
        }
    }
    Pace pace;
    start_pace(pace, 20, 0.0, 0);
    std::vector<double> walked;
    while (pace_faster(pace, 0.0, 0)) walked.push_back(pace.set);
    EXPECT_EQ(walked, (std::vector<double>{50, 100, 200, 500, 1000, 2000, 0}));
}

}  // namespace
}  // namespace particulas
