// What a script holds for the passes to come: entries (a key code, an
// event of the gas) each with the pass whose key poll takes it, kept as
// they are in one array, so that a replay's million of them take their own
// size and nothing more.  They are taken in pass order, those of one pass
// in the order they came; a record gives them in that order already, and
// entries given out of it are sorted (stably) once, at the next poll.
#pragma once

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace particulas {

template <class Entry>  // with a `long pass`
class PassScript {
public:
    void add(const Entry& entry) {
        if (!entries_.empty() && entry.pass < entries_.back().pass) in_order_ = false;
        entries_.push_back(entry);
    }

    // Every entry of `entries`, in its order, taken as it is.
    void add(std::vector<Entry> entries) {
        const auto later = [](const Entry& a, const Entry& b) { return b.pass < a.pass; };
        if (!entries_.empty() && !entries.empty() && entries.front().pass < entries_.back().pass) in_order_ = false;
        if (std::adjacent_find(entries.begin(), entries.end(), later) != entries.end()) in_order_ = false;
        if (entries_.empty()) {
            entries_ = std::move(entries);
        } else {
            entries_.insert(entries_.end(), entries.begin(), entries.end());
        }
    }

    // Hands `take` every entry not yet taken of pass `poll` or before (none
    // of passes already gone, when the loop polls once a pass; those are
    // taken now rather than lost).  Once all are taken their memory goes.
    template <class Take>
    void take_due(long poll, Take take) {
        if (!in_order_) {
            std::stable_sort(entries_.begin() + static_cast<std::ptrdiff_t>(taken_), entries_.end(),
                             [](const Entry& a, const Entry& b) { return a.pass < b.pass; });
            in_order_ = true;
        }
        for (; taken_ < entries_.size() && entries_[taken_].pass <= poll; ++taken_) take(entries_[taken_]);
        if (taken_ > 0 && taken_ == entries_.size()) {
            entries_ = {};
            taken_ = 0;
        }
    }

private:
    std::vector<Entry> entries_;  // those before `taken_` taken already
    std::size_t taken_ = 0;
    bool in_order_ = true;
};

}  // namespace particulas
