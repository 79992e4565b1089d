#include "platform/keyboard.h"

namespace particulas {

void Keyboard::schedule(long pass, const std::vector<std::uint8_t>& codes) {
    auto& slot = script_[pass];
    slot.insert(slot.end(), codes.begin(), codes.end());
}

void Keyboard::add_source(KeySource* source) { sources_.push_back(source); }

bool Keyboard::kbhit() {
    ++polls_;
    // Entries for passes already gone (none, when the loop polls once a
    // pass) are delivered now rather than lost.
    while (!script_.empty() && script_.begin()->first <= polls_) {
        const auto& codes = script_.begin()->second;
        queue_.insert(queue_.end(), codes.begin(), codes.end());
        script_.erase(script_.begin());
    }
    for (KeySource* source : sources_) source->poll(queue_);
    return !queue_.empty();
}

int Keyboard::getch() {
    if (queue_.empty()) return 0;  // the run loop never asks without kbhit()
    int code = queue_.front();
    queue_.pop_front();
    return code;
}

}  // namespace particulas
