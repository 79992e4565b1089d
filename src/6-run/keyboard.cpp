#include "6-run/keyboard.h"

#include <algorithm>
#include <utility>

namespace particulas {

void Keyboard::schedule(long pass, const std::vector<std::uint8_t>& codes) {
    for (const std::uint8_t code : codes) {
        if (!script_.empty() && pass < script_.back().pass) in_order_ = false;
        script_.push_back({pass, code});
    }
}

void Keyboard::schedule(std::vector<ScriptedCode> codes) {
    const auto later = [](const ScriptedCode& a, const ScriptedCode& b) { return b.pass < a.pass; };
    if (!script_.empty() && !codes.empty() && codes.front().pass < script_.back().pass) in_order_ = false;
    if (std::adjacent_find(codes.begin(), codes.end(), later) != codes.end()) in_order_ = false;
    if (script_.empty()) {
        script_ = std::move(codes);
    } else {
        script_.insert(script_.end(), codes.begin(), codes.end());
    }
}

void Keyboard::add_source(KeySource* source) { sources_.push_back(source); }

bool Keyboard::kbhit() {
    ++polls_;
    // The two buffers trade places rather than one being made anew: this
    // runs once a pass, and a pass takes a couple of microseconds.
    arrived_.swap(pumped_);
    pumped_.clear();
    if (!in_order_) {
        std::stable_sort(script_.begin() + static_cast<std::ptrdiff_t>(entered_), script_.end(),
                         [](const ScriptedCode& a, const ScriptedCode& b) { return a.pass < b.pass; });
        in_order_ = true;
    }
    // Entries for passes already gone (none, when the loop polls once a
    // pass) are delivered now rather than lost.
    for (; entered_ < script_.size() && script_[entered_].pass <= polls_; ++entered_) {
        queue_.push_back(script_[entered_].code);
        arrived_.push_back(script_[entered_].code);
    }
    // The whole script entered: its memory goes.
    if (entered_ > 0 && entered_ == script_.size()) {
        script_ = {};
        entered_ = 0;
    }
    poll_sources(arrived_, true);
    return !queue_.empty();
}

int Keyboard::getch() {
    if (queue_.empty()) return 0;  // the run never asks without kbhit()
    int code = queue_.front();
    queue_.pop_front();
    return code;
}

void Keyboard::pump() { poll_sources(pumped_, false); }

void Keyboard::poll_sources(std::vector<std::uint8_t>& entered, bool key_poll) {
    if (sources_.empty()) return;  // a headless run with no terminal
    const std::size_t waiting = queue_.size();
    for (KeySource* source : sources_) {
        if (key_poll && !source->due_at_key_poll()) continue;
        source->poll(live_keys_ ? queue_ : dropped_, front_);
    }
    dropped_.clear();
    if (queue_.size() == waiting) return;
    entered.insert(entered.end(), queue_.begin() + static_cast<std::ptrdiff_t>(waiting), queue_.end());
}

FrontKeyQueue Keyboard::take_front_keys() { return std::exchange(front_, {}); }

bool Keyboard::holds(std::uint8_t code) const {
    return std::find(queue_.begin(), queue_.end(), code) != queue_.end();
}

}  // namespace particulas
