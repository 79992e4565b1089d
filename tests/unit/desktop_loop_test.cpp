// The desktop loop on a clock of the test's own, which moves only while the
// loop waits: the pace it keeps, the ESC that cuts a wait short, a stop from
// outside, and the frames it offers a window.
#include "7-desktop/desktop_loop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "5-os/wait.h"
#include "tests/support/scratch_folder.h"

namespace particulas {
namespace {

// Time stands still but in a wait, which sleeps in slices, as the real
// wait does, and ends at its time.
class TestClock final : public DesktopClock {
public:
    double now() override { return time; }
    void wait_until(double until) override {
        ++waits;
        time = std::min(until, time + slice);
    }
    double time = 0;
    int waits = 0;
    double slice = kWaitSliceSeconds;
};

// Keys typed at given times: each reaches the run at the first poll of its
// source at or after that time.
class TimedKeys final : public KeySource {
public:
    explicit TimedKeys(const TestClock& clock) : clock_(clock) {}
    void type(double at, std::uint8_t code) { codes_.emplace(at, code); }
    void type(double at, FrontKey key) { front_.emplace(at, key); }
    void poll(KeyQueue& codes, FrontKeyQueue& front) override {
        for (auto at = codes_.begin(); at != codes_.end() && at->first <= clock_.time; at = codes_.erase(at)) {
            codes.push_back(at->second);
        }
        for (auto at = front_.begin(); at != front_.end() && at->first <= clock_.time; at = front_.erase(at)) {
            front.push_back(at->second);
        }
    }

private:
    const TestClock& clock_;
    std::multimap<double, std::uint8_t> codes_;
    std::multimap<double, FrontKey> front_;
};

// Notes the time of every pass; ends the run from outside when told.
class TestWatcher final : public RunWatcher {
public:
    explicit TestWatcher(const TestClock& clock) : clock_(clock) {}
    std::optional<RunStop> stop_requested() override {
        if (clock_.time >= stop_at) return RunStop{RunEndCause::window, "closing the window"};
        return std::nullopt;
    }
    void after_pass(const Run&) override { pass_times.push_back(clock_.time); }
    void waiting(const Run& run) override {
        if (run.front().pace.paused) paused_at.push_back(clock_.time);
    }
    double stop_at = 1e9;
    std::vector<double> pass_times;
    std::vector<double> paused_at;  // the waits that saw the run paused

private:
    const TestClock& clock_;
};

// A window that takes a frame whenever it is offered one, while it wants.
class TestWindow final : public FrameSink {
public:
    explicit TestWindow(const Run& run) : run_(run) {}
    bool wants_frame() const override { return wants; }
    void hand_over(Frame& frame) override {
        frames.push_back(run_.passes());
        widths.push_back(frame.width);
    }
    bool wants = true;
    std::vector<long> frames;  // the passes run when each frame was taken
    std::vector<int> widths;

private:
    const Run& run_;
};

// A run whose sweep does nothing, of `sweeps` passes at `pace`.
std::unique_ptr<particulas::Run> quick_run(double pace, long sweeps, bool panel = true) {
    RunSettings settings;
    settings.seconds = 1;
    settings.sweeps = sweeps;
    settings.pace = pace;
    settings.panel = panel;
    settings.messages = nullptr;
    return std::make_unique<particulas::Run>(std::move(settings), [](Gas&) { return false; });
}

class DesktopLoopTest : public testing::InScratchFolder {};

// The passes keep the pace from its start, each due a whole number of
// intervals after it; flat out, the loop never waits.
TEST_F(DesktopLoopTest, ThePassesKeepThePaceSet) {
    struct Typed {
        double at;
        FrontKey key;
    };
    struct Case {
        const char* name;
        double pace;
        std::vector<Typed> front_keys;
        double interval;  // between passes, once the keys are in; 0: flat out
    };
    const Case cases[] = {
        {"flat out", 0, {}, 0},
        {"200 a second", 200, {}, 1.0 / 200},
        {"20, then + for 50", 20, {{0, FrontKey::Faster}}, 1.0 / 50},
        {"100, then - for 50", 100, {{0, FrontKey::Slower}}, 1.0 / 50},
        {"2000, then + for flat out", 2000, {{0, FrontKey::Faster}}, 0},
        {"flat out, then - for 2000", 0, {{0, FrontKey::Slower}}, 1.0 / 2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        TestWatcher watcher(clock);
        TimedKeys keys(clock);
        for (const Typed& typed : c.front_keys) keys.type(typed.at, typed.key);
        auto run = quick_run(c.pace, 40);
        ASSERT_TRUE(run->start(clock.now()));
        run->add_key_source(&keys);
        run_desktop(*run, clock, watcher, nullptr);
        ASSERT_EQ(watcher.pass_times.size(), 39u) << "the last pass ends the run";
        EXPECT_EQ(run->end().cause, RunEndCause::sweeps);
        // Keys are read at the key poll of pass 1; a change of pace starts
        // the schedule afresh there, so that pass 2 comes at once.
        EXPECT_EQ(watcher.pass_times[0], 0);
        const double second = c.front_keys.empty() ? c.interval : 0;
        for (std::size_t n = 1; n < watcher.pass_times.size(); ++n) {
            EXPECT_DOUBLE_EQ(watcher.pass_times[n], second + static_cast<double>(n - 1) * c.interval)
                << "pass " << n + 1;
        }
        if (c.interval == 0) {
            EXPECT_EQ(clock.waits, 0);
        }
    }
}

// A pause holds the passes back until Space again; the pace then starts
// afresh, with no lag to make up.
TEST_F(DesktopLoopTest, APauseHoldsThePassesUntilItEnds) {
    TestClock clock;
    TestWatcher watcher(clock);
    TimedKeys keys(clock);
    keys.type(0, FrontKey::Pause);
    keys.type(3, FrontKey::Pause);
    auto run = quick_run(200, 4);
    ASSERT_TRUE(run->start(clock.now()));
    run->add_key_source(&keys);
    run_desktop(*run, clock, watcher, nullptr);
    ASSERT_EQ(watcher.pass_times.size(), 3u);
    EXPECT_EQ(watcher.pass_times[0], 0);
    EXPECT_NEAR(watcher.pass_times[1], 3, kWaitSliceSeconds) << "the first pass after the pause comes at once";
    EXPECT_DOUBLE_EQ(watcher.pass_times[2], watcher.pass_times[1] + 1.0 / 200);
    // The watcher hears of the pause while the passes wait, with no pass
    // to tell it (a terminal's status line says "paused" at once).
    ASSERT_FALSE(watcher.paused_at.empty());
    EXPECT_LT(watcher.paused_at.front(), 1);
    EXPECT_LT(watcher.paused_at.back(), 3 + kWaitSliceSeconds);
}

// An ESC in the key buffer cuts every wait short, paced or paused: the
// passes run on at once up to the key poll that reads it, one code a pass.
TEST_F(DesktopLoopTest, AnEscWaitingRunsThePassesToItAtOnce) {
    struct Case {
        const char* name;
        bool paused;
        std::vector<std::uint8_t> codes;  // typed at once
        long passes;                      // the run ends after
        std::vector<double> pass_times;   // of the passes before the last
    };
    const Case cases[] = {
        {"ESC alone", false, {27}, 1, {}},
        {"two codes before it", false, {'x', 'y', 27}, 3, {0, 0}},
        {"paused, a code before it", true, {'x', 27}, 2, {0}},
        {"no ESC: a pass a second until the stop", false, {'x', 'y', 'z'}, 3, {0, 1, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        TestWatcher watcher(clock);
        watcher.stop_at = 2.5;
        TimedKeys keys(clock);
        for (const std::uint8_t code : c.codes) keys.type(0, code);
        if (c.paused) keys.type(0, FrontKey::Pause);
        auto run = quick_run(1, 0);
        ASSERT_TRUE(run->start(clock.now()));
        run->add_key_source(&keys);
        run_desktop(*run, clock, watcher, nullptr);
        EXPECT_EQ(run->passes(), c.passes);
        EXPECT_EQ(watcher.pass_times, c.pass_times);
        const bool esc = c.codes.back() == 27;
        EXPECT_EQ(run->end().cause, esc ? RunEndCause::esc : RunEndCause::window);
        if (esc) {
            EXPECT_EQ(clock.time, 0) << "no wait";
        }
    }
}

// A stop from outside ends the run where it stands: after a pass, in a
// wait, or before the first pass.
TEST_F(DesktopLoopTest, AStopEndsTheRunWhereItStands) {
    struct Case {
        const char* name;
        double pace;
        bool paused;
        double stop_at;
        long passes;
    };
    const Case cases[] = {
        {"paced, between passes", 10, false, 0.45, 5},
        {"paused, in the wait", 10, true, 0.7, 1},
        {"before the first pass", 10, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        TestWatcher watcher(clock);
        watcher.stop_at = c.stop_at;
        TimedKeys keys(clock);
        if (c.paused) keys.type(0, FrontKey::Pause);
        auto run = quick_run(c.pace, 0);
        ASSERT_TRUE(run->start(clock.now()));
        run->add_key_source(&keys);
        run_desktop(*run, clock, watcher, nullptr);
        EXPECT_EQ(run->passes(), c.passes);
        EXPECT_EQ(run->end().cause, RunEndCause::window);
        EXPECT_EQ(run->end().ended_by, "closing the window");
    }
}

// A frame only when the window wants one and it would differ from the last:
// a new box (every tenth pass), a change of the front state (here the first
// pace reached, counted in the wait after pass 1), or, with the panel
// shown, a new pass at most every tenth of a second.  Flat out no time
// passes, so only the picture's changes show.  Paced, the first frame comes
// in the wait before the first pass.  (Each wait here sleeps to its end at
// once: the pace reached counted between slices would add frames of its
// own.)
TEST_F(DesktopLoopTest, FramesAreOfferedOnlyWhenTheyWouldDiffer) {
    struct Case {
        const char* name;
        double pace;
        bool panel;
        bool wants;
        std::vector<long> frames;
    };
    const Case cases[] = {
        {"flat out, the picture alone", 0, false, true, {1, 10, 20}},
        {"flat out, with the panel", 0, true, true, {1, 10, 20}},
        {"4 a second, the picture alone", 4, false, true, {0, 1, 10, 20}},
        {"4 a second, with the panel", 4, true, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                                       18, 19, 20, 21, 22, 23, 24}},
        {"a window that wants none", 4, true, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestClock clock;
        clock.slice = 1e9;
        TestWatcher watcher(clock);
        auto run = quick_run(c.pace, 25, c.panel);
        TestWindow window(*run);
        window.wants = c.wants;
        ASSERT_TRUE(run->start(clock.now()));
        run_desktop(*run, clock, watcher, &window);
        EXPECT_EQ(window.frames, c.frames);
        for (const int width : window.widths) EXPECT_EQ(width, c.panel ? kFrameWidth : kScreenWidth);
    }
}

}  // namespace
}  // namespace particulas
