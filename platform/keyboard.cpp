#include "platform/keyboard.h"

namespace particulas {

void Keyboard::schedule(long pass, const std::vector<std::uint8_t>& codes) {
    auto& slot = script_[pass];
    slot.insert(slot.end(), codes.begin(), codes.end());
}

void Keyboard::add_source(KeySource* source) { sources_.push_back(source); }

bool Keyboard::kbhit() {
    ++polls_;
    const std::size_t waiting = queue_.size();
    // Entries for passes already gone (none, when the loop polls once a
    // pass) are delivered now rather than lost.
    while (!script_.empty() && script_.begin()->first <= polls_) {
        const auto& codes = script_.begin()->second;
        queue_.insert(queue_.end(), codes.begin(), codes.end());
        script_.erase(script_.begin());
    }
    for (KeySource* source : sources_) source->poll(live_keys_ ? queue_ : dropped_);
    dropped_.clear();
    arrived_.assign(queue_.begin() + static_cast<std::ptrdiff_t>(waiting), queue_.end());
    return !queue_.empty();
}

int Keyboard::getch() {
    if (queue_.empty()) return 0;  // the run loop never asks without kbhit()
    int code = queue_.front();
    queue_.pop_front();
    return code;
}

}  // namespace particulas
