#include "6-run/keyboard.h"

#include <algorithm>
#include <utility>

namespace particulas {

void Keyboard::schedule(long pass, const std::vector<std::uint8_t>& codes) {
    for (const std::uint8_t code : codes) script_.add({pass, code});
}

void Keyboard::schedule(std::vector<ScriptedCode> codes) { script_.add(std::move(codes)); }

void Keyboard::schedule_events(long pass, const std::vector<GasEvent>& events) {
    for (const GasEvent event : events) event_script_.add({pass, event});
}

void Keyboard::schedule_events(std::vector<ScriptedEvent> events) { event_script_.add(std::move(events)); }

void Keyboard::add_source(KeySource* source) { sources_.push_back(source); }

bool Keyboard::kbhit() {
    ++polls_;
    // The two buffers trade places rather than one being made anew: this
    // runs once a pass, and a pass takes a couple of microseconds.
    arrived_.swap(pumped_);
    pumped_.clear();
    events_.swap(pumped_events_);
    pumped_events_.clear();
    script_.take_due(polls_, [this](const ScriptedCode& entry) {
        queue_.push_back(entry.code);
        arrived_.push_back(entry.code);
    });
    event_script_.take_due(polls_, [this](const ScriptedEvent& entry) { events_.push_back(entry.event); });
    poll_sources(arrived_, events_, true);
    return !queue_.empty();
}

int Keyboard::getch() {
    if (queue_.empty()) return 0;  // the run never asks without kbhit()
    int code = queue_.front();
    queue_.pop_front();
    return code;
}

void Keyboard::pump() { poll_sources(pumped_, pumped_events_, false); }

void Keyboard::poll_sources(std::vector<std::uint8_t>& entered, std::vector<GasEvent>& events, bool key_poll) {
    if (sources_.empty()) return;  // a headless run with no terminal
    const std::size_t waiting = queue_.size();
    const std::size_t front_waiting = front_.size();
    for (KeySource* source : sources_) {
        if (key_poll && !source->due_at_key_poll()) continue;
        source->poll(live_keys_ ? queue_ : dropped_, front_);
    }
    dropped_.clear();
    // Heat and cool out of the front keys that just came, as events.
    const auto first_new = front_.begin() + static_cast<std::ptrdiff_t>(front_waiting);
    for (auto key = first_new; key != front_.end(); ++key) {
        if (const auto event = gas_event_of(*key); event && live_keys_) events.push_back(*event);
    }
    front_.erase(std::remove_if(first_new, front_.end(), [](FrontKey key) { return gas_event_of(key).has_value(); }),
                 front_.end());
    if (queue_.size() == waiting) return;
    entered.insert(entered.end(), queue_.begin() + static_cast<std::ptrdiff_t>(waiting), queue_.end());
}

FrontKeyQueue Keyboard::take_front_keys() { return std::exchange(front_, {}); }

bool Keyboard::holds(std::uint8_t code) const {
    return std::find(queue_.begin(), queue_.end(), code) != queue_.end();
}

}  // namespace particulas
