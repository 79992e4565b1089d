// The window's thread (5-os/window.h): it alone calls SDL.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <new>
#include <optional>
#include <pthread.h>
#include <thread>
#include <utility>

#include "5-os/clock.h"
#include "5-os/display_name.h"
#include "5-os/held_stderr.h"
#include "5-os/sdl_library.h"
#include "5-os/sdl_window.h"
#include "5-os/window.h"

namespace particulas {

namespace {

enum class Stage { Starting, Reached, Opened, Failed };

// How long the window's thread sleeps when it has nothing to show: events
// end the sleep, so this only bounds how long SDL goes without a look at
// its own business.
constexpr int kIdleMs = 50;

int milliseconds_until(double when) {
    const double ms = std::ceil((when - steady_seconds()) * 1000.0);
    return ms <= 0 ? 0 : ms >= kIdleMs ? kIdleMs : static_cast<int>(ms);
}

}  // namespace

struct Window::Shared {
    SdlLibrary sdl;  // bound by the window's thread, and only used there
    std::mutex lock;
    // Guarded by `lock`.
    Stage stage = Stage::Starting;
    double reached_at = 0;  // when the display answered
    std::string why;  // when Failed
    KeyQueue codes;
    FrontKeyQueue front;
    Frame pending;  // handed over, not yet shown
    bool has_pending = false;
    bool gone = false;  // the window is off the display; SDL's teardown follows
    bool done = false;  // the thread has ended
    std::condition_variable ended;

    // Read without the lock.
    std::atomic<bool> input{false};  // codes or front keys wait
    std::atomic<bool> wants{false};  // ready for a frame
    std::atomic<bool> closed{false};
    std::atomic<bool> lost{false};
    std::atomic<bool> quit{false};  // the run is over: close the window
    std::atomic<bool> out_of_memory{false};  // this thread could have no more

    std::string shown_on;  // set before Opened, then only read
    Wakeup to_run;         // the run's thread: input, close, loss, readiness
    Wakeup to_window;      // this thread: a frame, the end
};

struct Window::State {
    std::shared_ptr<Shared> shared;
    std::thread thread;
    std::optional<HeldStderr> held;  // while the window opens
    double started = 0;
    std::string tried;  // the display, in words
    enum class Outcome { pending, opened, failed } outcome = Outcome::pending;
    std::string why;  // when failed
    bool left_behind = false;
};

namespace {

// The window as it runs: the first frame shown once the run has been told
// the window is open, then events taken as they come and handed on, a frame
// shown as soon as one is handed over and a frame's time has passed since
// the last, and otherwise a sleep until one of the two is due.
void serve(SdlWindow& window, Window::Shared& s, Frame showing) {
    window.show(showing);
    double shown_at = steady_seconds();
    KeyQueue codes;
    FrontKeyQueue front;
    for (;;) {
        const bool show_again = window.take_events(codes, front);
        if (!codes.empty() || !front.empty()) {
            {
                std::lock_guard<std::mutex> hold(s.lock);
                s.codes.insert(s.codes.end(), codes.begin(), codes.end());
                s.front.insert(s.front.end(), front.begin(), front.end());
            }
            s.input = true;
            codes.clear();
            front.clear();
            s.to_run.wake();
        }
        if (window.closed() && !s.closed.exchange(true)) s.to_run.wake();

        // Cleared before it is looked at what the run wants: a wake that
        // comes after this is seen by the wait below.
        s.to_window.clear();
        if (s.quit) return;
        bool fresh = false;
        {
            std::lock_guard<std::mutex> hold(s.lock);
            if (s.has_pending) {
                std::swap(showing, s.pending);
                s.has_pending = false;
                fresh = true;
            }
        }
        if (fresh || show_again) {
            window.show(showing);
            shown_at = steady_seconds();
        }
        const double ready_at = shown_at + kFrameSeconds;
        if (!s.wants && steady_seconds() >= ready_at) {
            std::lock_guard<std::mutex> hold(s.lock);
            // A frame handed over meanwhile is shown first.
            if (!s.has_pending) {
                s.wants = true;
                s.to_run.wake();
            }
        }
        window.wait(s.wants ? kIdleMs : milliseconds_until(ready_at), s.to_window.fd());
    }
}

void run_window(std::shared_ptr<Window::Shared> shared, Frame first) {
    Window::Shared& s = *shared;
    std::string why;
    std::unique_ptr<SdlWindow> window;
    // SDL is loaded only now that a window is wanted (5-os/sdl_library.h),
    // and here, so that the run does not wait for it.
    if (load_sdl(s.sdl, &why)) {
        window = SdlWindow::open(
            s.sdl, first,
            [&s] {
                {
                    std::lock_guard<std::mutex> hold(s.lock);
                    s.stage = Stage::Reached;
                    s.reached_at = steady_seconds();
                }
                s.to_run.wake();
            },
            [&s] {
                s.lost = true;
                s.wants = false;
                s.to_run.wake();
                // Under the lock, so that a close() between its look at `lost`
                // and its wait cannot miss this.
                { std::lock_guard<std::mutex> hold(s.lock); }
                s.ended.notify_all();
            },
            &why);
    }
    if (window) {
        s.shown_on = window->on_wayland() ? display_names(nullptr, std::getenv("WAYLAND_DISPLAY"))
                             : display_names(std::getenv("DISPLAY"), nullptr);
        if (s.shown_on.empty()) s.shown_on = "the display";
    }
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.stage = window ? Stage::Opened : Stage::Failed;
        s.why = why;
    }
    s.to_run.wake();
    if (window) {
        try {
            serve(*window, s, std::move(first));
        } catch (const std::bad_alloc&) {
            // The run ends, as one that runs out of memory on its own thread.
            s.out_of_memory = true;
            s.to_run.wake();
        }
        window->destroy();
        {
            std::lock_guard<std::mutex> hold(s.lock);
            s.gone = true;
        }
        s.ended.notify_all();
    }
    window.reset();
    {
        std::lock_guard<std::mutex> hold(s.lock);
        s.done = true;
    }
    s.ended.notify_all();
}

}  // namespace

Window::Window(std::unique_ptr<State> state) : state_(std::move(state)) {}

std::unique_ptr<Window> Window::start(const Frame& first) {
    auto state = std::make_unique<State>();
    state->shared = std::make_shared<Shared>();
    // Without a display, what SDL and the libraries it tries print of their
    // own is dropped: await_open's *why says it in one line.
    state->held.emplace();
    state->started = steady_seconds();
    state->tried = display_names(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (state->tried.empty()) state->tried = "the display";

    // The window's thread takes no stop signal: they all come to the run's
    // thread, where they end the waits.
    sigset_t stops, before;
    sigemptyset(&stops);
    for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&stops, signal_number);
    pthread_sigmask(SIG_BLOCK, &stops, &before);
    state->thread = std::thread(run_window, state->shared, first);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return std::unique_ptr<Window>(new Window(std::move(state)));
}

namespace {

// Where the opening stands, and until when the display has to get it to
// the next stage: kDisplayAnswerSeconds from the start to answer at all,
// then kWindowOpenSeconds to open the window.
struct Standing {
    Stage stage;
    double deadline;
};

Standing opening_of(Window::Shared& s, double started) {
    std::lock_guard<std::mutex> hold(s.lock);
    return {s.stage, s.stage == Stage::Starting ? started + kDisplayAnswerSeconds : s.reached_at + kWindowOpenSeconds};
}

}  // namespace

bool Window::opening_over() const {
    const State& st = *state_;
    if (st.outcome != State::Outcome::pending || st.shared->lost) return true;
    const Standing opening = opening_of(*st.shared, st.started);
    return opening.stage == Stage::Opened || opening.stage == Stage::Failed || steady_seconds() >= opening.deadline;
}

bool Window::await_open(const std::function<bool()>& stop_requested, std::string* why, bool* left_behind) {
    State& st = *state_;
    Shared& s = *st.shared;
    const std::string& tried = st.tried;
    // Left behind, stuck in a call to a display that does not answer: it
    // keeps what it shares with us, and quits should the call ever return.
    auto give_up = [&](const std::string& reason) {
        s.quit = true;
        st.thread.detach();
        st.why = reason;
        st.left_behind = true;
        st.outcome = State::Outcome::failed;
    };
    while (st.outcome == State::Outcome::pending) {
        s.to_run.clear();
        const auto [stage, deadline] = opening_of(s, st.started);
        if (stage == Stage::Opened) {
            st.held->pass_on();
            st.held.reset();
            st.outcome = State::Outcome::opened;
            break;
        }
        if (stage == Stage::Failed) {
            st.thread.join();
            st.why = s.why;
            st.outcome = State::Outcome::failed;
            break;
        }
        const double now = steady_seconds();
        if (s.lost) {
            give_up("the connection to " + tried + " broke while the window was being opened");
            break;
        }
        if (stop_requested && stop_requested()) {
            give_up("stopped while waiting for " + tried +
                    (stage == Stage::Starting ? " to answer" : " to open the window"));
            break;
        }
        if (now >= deadline) {
            give_up(stage == Stage::Starting
                        ? tried + " does not answer (nothing came back from it in " +
                              std::to_string(static_cast<int>(kDisplayAnswerSeconds)) + " s)"
                        : tried + " stopped answering while the window was being opened");
            break;
        }
        wait_a_while(deadline, &s.to_run, -1);
    }
    // What was held is dropped with the hold.
    st.held.reset();
    if (st.outcome == State::Outcome::opened) return true;
    if (why != nullptr) *why = st.why;
    if (left_behind != nullptr) *left_behind = st.left_behind;
    return false;
}

Window::~Window() { close(); }

namespace {

// Tells the window's thread that the run is over, and waits at most
// kWindowCloseSeconds for it to get as far as `far` says, or to lose the
// display.  True when it got that far.
template <typename Far>
bool end_window(Window::Shared& s, Far far) {
    s.quit = true;
    s.to_window.wake();
    std::unique_lock<std::mutex> hold(s.lock);
    s.ended.wait_for(hold, std::chrono::duration<double>(kWindowCloseSeconds), [&] { return far() || s.lost; });
    return far();
}

}  // namespace

void Window::close_before_exit() {
    if (!state_->thread.joinable()) return;
    Shared& s = *state_->shared;
    end_window(s, [&s] { return s.gone || s.done; });
    state_->thread.detach();
    state_->left_behind = true;
}

bool Window::close() {
    if (!state_->thread.joinable()) return !state_->left_behind;
    Shared& s = *state_->shared;
    if (end_window(s, [&s] { return s.done; })) {
        state_->thread.join();
        return true;
    }
    // A display that stopped answering holds the thread, or the thread stays
    // where the lost display left it: either way it is left to the end of
    // the process, which is near.
    state_->thread.detach();
    state_->left_behind = true;
    return false;
}

void Window::poll(KeyQueue& codes, FrontKeyQueue& front) {
    Shared& s = *state_->shared;
    if (!s.input.load()) return;
    std::lock_guard<std::mutex> hold(s.lock);
    s.input = false;
    codes.insert(codes.end(), s.codes.begin(), s.codes.end());
    front.insert(front.end(), s.front.begin(), s.front.end());
    s.codes.clear();
    s.front.clear();
}

bool Window::wants_frame() const { return state_->shared->wants.load(); }

void Window::hand_over(Frame& frame) {
    Shared& s = *state_->shared;
    {
        std::lock_guard<std::mutex> hold(s.lock);
        std::swap(frame, s.pending);
        s.has_pending = true;
        s.wants = false;
    }
    s.to_window.wake();
}

bool Window::closed() const { return state_->shared->closed.load(); }
bool Window::lost() const { return state_->shared->lost.load(); }
bool Window::out_of_memory() const { return state_->shared->out_of_memory.load(); }
std::string Window::shown_on() const { return state_->shared->shown_on; }
Wakeup* Window::wakeup() { return &state_->shared->to_run; }

}  // namespace particulas
