// The writes of a run whose files wait to be opened: the window that
// decides whether there is a run at all is still opening, and the passes
// go on meanwhile.  Every write of the run waits here in order, with the
// text it writes, and nothing reaches the disk; release() makes them once
// the files are open, and writes made from then on are made at once.  A
// run whose window never opens drops them with its files untouched.
#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace particulas {

class HeldWrites {
public:
    // From now on every write waits.
    void hold() { holding_ = true; }
    bool holding() const { return holding_; }

    // write(carried...) now, or, while holding, once released, with copies
    // of `carried` taken now: the run moves on meanwhile.  Made at once it
    // copies nothing, so that a long run's memory stays flat.
    template <class Write, class... Carried>
    void write_or_hold(Write&& write, const Carried&... carried) {
        if (holding_) {
            held_.emplace_back([write = std::forward<Write>(write), carried...] { write(carried...); });
        } else {
            write(carried...);
        }
    }

    // The held writes, in the order they were made; from here on every
    // write is made at once.
    void release() {
        holding_ = false;
        for (const auto& write : held_) write();
        held_.clear();
    }

private:
    bool holding_ = false;
    std::vector<std::function<void()>> held_;
};

}  // namespace particulas
