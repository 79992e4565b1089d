/*
 * Merges scripted key codes and live sources into one FIFO that getch() empties. Each kbhit()
 * counts a pass, queues the script entries that are due, then polls the sources, and copies what
 * entered into arrived_. pump() polls the sources without counting a pass; its codes wait in
 * pumped_ until the next kbhit() reports them, ahead of that pass's script.
 */
#include "platform/keyboard.h"

#include <algorithm>
#include <utility>

namespace particulas {

void Keyboard::schedule(long pass, const std::vector<std::uint8_t>& codes) {
    auto& slot = script_[pass];
    slot.insert(slot.end(), codes.begin(), codes.end());
}

void Keyboard::add_source(KeySource* source) { sources_.push_back(source); }

bool Keyboard::kbhit() {
    ++polls_;
    arrived_ = std::exchange(pumped_, {});
    // Entries for passes already gone (none, when the loop polls once a
    // pass) are delivered now rather than lost.
    while (!script_.empty() && script_.begin()->first <= polls_) {
        const auto& codes = script_.begin()->second;
        queue_.insert(queue_.end(), codes.begin(), codes.end());
        arrived_.insert(arrived_.end(), codes.begin(), codes.end());
        script_.erase(script_.begin());
    }
    poll_sources(arrived_);
    return !queue_.empty();
}

int Keyboard::getch() {
    if (queue_.empty()) return 0;  // the run loop never asks without kbhit()
    int code = queue_.front();
    queue_.pop_front();
    return code;
}

void Keyboard::pump() { poll_sources(pumped_); }

void Keyboard::poll_sources(std::vector<std::uint8_t>& entered) {
    // The old size marks where new codes begin, which holds because sources only append. With live
    // keys off they fill dropped_ instead, so `entered` gains nothing.
    const std::size_t waiting = queue_.size();
    for (KeySource* source : sources_) source->poll(live_keys_ ? queue_ : dropped_, front_);
    dropped_.clear();
    entered.insert(entered.end(), queue_.begin() + static_cast<std::ptrdiff_t>(waiting), queue_.end());
}

FrontKeyQueue Keyboard::take_front_keys() { return std::exchange(front_, {}); }

bool Keyboard::holds(std::uint8_t code) const {
    return std::find(queue_.begin(), queue_.end(), code) != queue_.end();
}

}  // namespace particulas
