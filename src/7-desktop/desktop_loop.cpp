#include "7-desktop/desktop_loop.h"

#include <cstdint>
#include <limits>

#include "5-os/clock.h"

namespace particulas {

namespace {

// Flat out, the clock is read only every so many passes, to measure the
// pace reached: a pass takes microseconds, and a read a good part of one.
constexpr long kPassesPerClockRead = 64;
// The panel's figures change with every pass, but are read by eye: a frame
// for them alone comes at most this often.  The picture's own changes are
// shown as soon as the window can take them.
constexpr double kPanelRefreshSeconds = 0.1;

class DesktopLoop {
public:
    DesktopLoop(Run& run, DesktopClock& clock, RunWatcher& watcher, FrameSink* window)
        : run_(run), clock_(clock), watcher_(watcher), window_(window) {}

    void run() {
        for (;;) {
            if (!wait_for_next_pass() || !run_.pass() || stopped()) return;
            watcher_.after_pass(run_);
            offer_frame();
        }
    }

private:
    bool flat_out() const { return !run_.front().pace.paused && run_.front().pace.set <= 0; }

    // True, with the run ended, when the watcher says it is to end.
    bool stopped() {
        const std::optional<RunStop> stop = watcher_.stop_requested();
        if (!stop) return false;
        run_.stop(stop->cause, stop->ended_by);
        return true;
    }

    // Until the next pass is due.  False when the run is to end first.
    bool wait_for_next_pass() {
        if (flat_out() && !run_.front_keys_waiting()) {
            if (run_.passes() % kPassesPerClockRead == 0) run_.note_pace(clock_.now());
            return true;
        }
        for (;;) {
            // Begun before anything is looked at: what comes later ends the
            // wait below at once.
            clock_.look();
            if (stopped()) return false;
            const double now = clock_.now();
            run_.take_front_keys(now);
            run_.note_pace(now);
            watcher_.waiting(run_);
            offer_frame();
            const double due = run_.next_pass_at(now);
            if (now >= due) return true;
            clock_.wait_until(due);
            run_.pump_keys();
        }
    }

    // A frame only for a window that can take one now, and only when it
    // would differ from the last: the box is drawn at most as often as the
    // window shows it, never for a picture nobody sees.
    void offer_frame() {
        if (window_ == nullptr || !window_->wants_frame()) return;
        const FrontState& front = run_.front();
        const std::uint64_t box = run_.box_taken();
        const bool picture_changed = box != shown_box_ || front.changes != shown_changes_;
        // The panel shows the pass and what the run has measured: with it,
        // every pass changes the frame.
        const long pass = front.panel ? run_.passes() : 0;
        if (!picture_changed && pass == shown_pass_) return;
        const double now = clock_.now();
        if (!picture_changed && now - shown_at_ < kPanelRefreshSeconds) return;
        // The picture with the panel to its right while the panel is
        // shown, the picture alone when Tab has hidden it.
        copy_view(frame_, front.panel ? view_of(run_.picture_with_panel()) : view_of(run_.picture()));
        window_->hand_over(frame_);
        shown_box_ = box;
        shown_changes_ = front.changes;
        shown_pass_ = pass;
        shown_at_ = now;
    }

    Run& run_;
    DesktopClock& clock_;
    RunWatcher& watcher_;
    FrameSink* window_;
    Frame frame_;
    // What the last frame showed; nothing yet.
    std::uint64_t shown_box_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t shown_changes_ = std::numeric_limits<std::uint64_t>::max();
    long shown_pass_ = -1;
    double shown_at_ = 0;
};

}  // namespace

double SteadyClock::now() { return steady_seconds(); }

void SteadyClock::look() {
    if (wakeup_ != nullptr) wakeup_->clear();
}

void SteadyClock::wait_until(double until) { wait_a_while(until, wakeup_, input_fd_); }

void run_desktop(Run& run, DesktopClock& clock, RunWatcher& watcher, FrameSink* window) {
    DesktopLoop(run, clock, watcher, window).run();
}

}  // namespace particulas
