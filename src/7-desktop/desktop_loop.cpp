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

class DesktopRun {
public:
    DesktopRun(Gas& gas, const Sweep& sweep, RunIO& io, const Desktop& desktop, FrontState& front)
        : gas_(gas), sweep_(sweep), io_(io), desktop_(desktop), front_(front) {}

    RunEnd run() {
        const double now = steady_seconds();
        start_front(front_, desktop_.pace, now, 0);
        RunOptions options;
        options.max_passes = desktop_.max_passes;
        options.before_pass = [this](long passes) {
            passes_ = passes;
            return wait_for_next_pass();
        };
        options.stop_requested = desktop_.stop_requested;
        // Nothing to do after a pass of a headless run without a status
        // line, and a pass of a flat-out run is too short to call for it.
        if (desktop_.after_pass || desktop_.window != nullptr) {
            options.after_pass = [this](long pass) {
                passes_ = pass;
                if (desktop_.after_pass) desktop_.after_pass(pass);
                offer_frame();
            };
        }
        return run_passes(gas_, sweep_, io_, options);
    }

private:
    bool stop_requested() const { return desktop_.stop_requested && desktop_.stop_requested(); }
    bool flat_out() const { return !front_.pace.paused && front_.pace.set <= 0; }

    // False when the window could not open and the run is to end.
    bool window_opening_goes_on() {
        if (!opening_) return true;
        const Opening opening = desktop_.opening();
        if (opening == Opening::under_way) return true;
        opening_ = false;
        return opening == Opening::done;
    }

    // Until the next pass is due.  False when the run is to end first.
    bool wait_for_next_pass() {
        if (flat_out() && !io_.keyboard.has_front_keys()) {
            if (!window_opening_goes_on()) return false;
            if (passes_ % kPassesPerClockRead == 0) note(steady_seconds());
            return true;
        }
        for (;;) {
            // Cleared before anything is looked at: a wake that comes later
            // ends the wait below at once.
            if (desktop_.wakeup != nullptr) desktop_.wakeup->clear();
            if (!window_opening_goes_on()) return false;
            const double now = steady_seconds();
            take_front_keys(front_, io_.keyboard.take_front_keys(), now, passes_);
            if (stop_requested()) return false;
            note(now);
            offer_frame();
            if (io_.keyboard.holds(static_cast<std::uint8_t>(kKeyEsc))) return true;
            const double due = next_pass_due(front_.pace, now, passes_);
            if (now >= due) return true;
            wait_a_while(due, desktop_.wakeup, desktop_.input_fd);
            io_.keyboard.pump();
        }
    }

    void note(double now) { note_pace_reached(front_, now, passes_); }

    // A frame only for a window that can take one now, and only when it
    // would differ from the last: the box is drawn at most as often as the
    // window shows it, never for a picture nobody sees.
    void offer_frame() {
        FrameSink* window = desktop_.window;
        if (window == nullptr || !window->wants_frame()) return;
        const std::uint64_t box = io_.box != nullptr ? io_.box->taken : 0;
        const bool picture_changed = box != shown_box_ || front_.changes != shown_changes_;
        // The panel shows the pass and what the run has measured: with it,
        // every pass changes the frame.
        const long pass = front_.panel ? passes_ : 0;
        if (!picture_changed && pass == shown_pass_) return;
        const double now = steady_seconds();
        if (!picture_changed && now - shown_at_ < kPanelRefreshSeconds) return;
        desktop_.compose(frame_, front_);
        window->hand_over(frame_);
        shown_box_ = box;
        shown_changes_ = front_.changes;
        shown_pass_ = pass;
        shown_at_ = now;
    }

    Gas& gas_;
    const Sweep& sweep_;
    RunIO& io_;
    const Desktop& desktop_;
    FrontState& front_;
    bool opening_ = desktop_.opening != nullptr;  // the window is still opening
    long passes_ = 0;                             // passes run so far
    Frame frame_;
    // What the last frame showed; nothing yet.
    std::uint64_t shown_box_ = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t shown_changes_ = std::numeric_limits<std::uint64_t>::max();
    long shown_pass_ = -1;
    double shown_at_ = 0;
};

}  // namespace

RunEnd run_desktop(Gas& gas, const Sweep& sweep, RunIO& io, const Desktop& desktop, FrontState& front) {
    return DesktopRun(gas, sweep, io, desktop, front).run();
}

}  // namespace particulas
