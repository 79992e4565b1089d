// Waiting that answers: a sleep in short slices that ends early when a
// stop signal arrives, when another thread wakes it, or when a descriptor
// has input.  Whoever waits checks what it waits for after every slice.
#pragma once

#include <atomic>

namespace particulas {

// The longest a wait sleeps before its caller looks around again.  A stop
// signal or a wake ends the slice at once; the slice only bounds what
// nothing announces (a signal that came just before the sleep began).
inline constexpr double kWaitSliceSeconds = 0.02;

// Wakes a wait from another thread: a pipe that holds at most one byte.
class Wakeup {
public:
    Wakeup();
    ~Wakeup();
    Wakeup(const Wakeup&) = delete;
    Wakeup& operator=(const Wakeup&) = delete;

    // From any thread; cheap when a wake is already pending.
    void wake() noexcept;
    // Called by the waiting thread once it has looked at what woke it.
    void clear() noexcept;
    int fd() const { return read_fd_; }

private:
    int read_fd_ = -1;
    int write_fd_ = -1;
    std::atomic<bool> pending_{false};
};

// Sleeps until steady_seconds() reaches `until`, for one slice at most, and
// less when a signal interrupts, `wakeup` (may be null) is woken, or
// `input_fd` (-1 for none) has something to read.  Never restarts after a
// signal: the caller decides what the signal means.
void wait_a_while(double until, const Wakeup* wakeup, int input_fd);

}  // namespace particulas
