// The console keyboard as a run sees it: a FIFO of key codes 0..255.
//
// Codes reach the FIFO from two kinds of feeder: the scripted keys of the
// command line (--key PASS:KEY), which enter just before the key poll of
// their pass, and the live sources of the platform (the window's key
// events, a terminal), asked at every key poll and whenever the front end
// pumps them between passes.  A key without a character code is two codes,
// 0 and then its PC scan code, exactly as the console gives them.  The live
// sources hand the front end's own keys (5-os/front_keys.h) over apart.
//
// What entered the buffer before each poll can be read back (arrived()), so
// that a run's keys can be recorded whatever fed them; and the live
// sources can be kept from feeding it at all (a replay takes its keys from
// its record alone), while they are still polled for what else they do.
//
// Beside the codes it keeps the gas's events (6-run/gas_event.h): the
// script's for each pass and the live sources' heat and cool keys, which
// the sources hand over among their front keys.  They never enter the
// buffer: each key poll hands over every event that came before it.
#pragma once

#include <cstdint>
#include <vector>

#include "5-os/key_source.h"
#include "6-run/gas_event.h"
#include "6-run/pass_script.h"

namespace particulas {

// A key the command line types (--key PASS:KEY): its codes enter the buffer
// just before the key poll of its pass.
struct ScriptedKey {
    long pass = 0;                     // passes count from 1
    std::vector<std::uint8_t> codes;   // the codes the key produces
    std::vector<GasEvent> events = {}; // or the events (--key PASS:heat)
};

// One code of the script, and the pass before whose key poll it enters;
// one event of the script, and the pass whose key poll applies it.  A
// replay's keys and events are a million of these at most, kept as they
// are, sixteen bytes each.
struct ScriptedCode {
    long pass = 0;
    std::uint8_t code = 0;
};
struct ScriptedEvent {
    long pass = 0;
    GasEvent event = GasEvent::heat;
};
static_assert(sizeof(ScriptedCode) <= 16 && sizeof(ScriptedEvent) <= 16);

class Keyboard {
public:
    // Queue `codes` to enter the buffer just before the key poll of pass
    // `pass` (passes count from 1).  Several calls for one pass append.
    void schedule(long pass, const std::vector<std::uint8_t>& codes);
    // The same for every code of `codes`, in its order, taken as it is.
    void schedule(std::vector<ScriptedCode> codes);
    // The same for events: applied in the key poll of pass `pass`.
    void schedule_events(long pass, const std::vector<GasEvent>& events);
    void schedule_events(std::vector<ScriptedEvent> events);
    void add_source(KeySource* source);
    // From now on the live sources are still polled, but the codes and
    // events they give are dropped: only the script feeds the buffer.
    // Their front keys still come.
    void ignore_live_keys() { live_keys_ = false; }

    // The run calls kbhit() exactly once per pass, at the key poll; that
    // call is what counts passes for the script.  Never blocks.
    bool kbhit();
    // Returns and consumes the next code.  Called only after kbhit() said yes.
    int getch();
    // The codes that entered the buffer since the kbhit() before the last,
    // up to the last, in the order they entered: those pumped in between,
    // then the script's for that pass, then the sources'.  All of them are
    // first read at that poll or later.
    const std::vector<std::uint8_t>& arrived() const { return arrived_; }
    // The events of the last kbhit()'s poll, in the order they came: those
    // pumped since the poll before, then the script's, then the sources'.
    const std::vector<GasEvent>& events() const { return events_; }

    // Asks the live sources now, between key polls: their codes wait in the
    // buffer for the next poll, their front keys for take_front_keys().
    void pump();
    // The front keys that came since the last call, oldest first.
    FrontKeyQueue take_front_keys();
    bool has_front_keys() const { return !front_.empty(); }
    // Whether `code` waits in the buffer, to be read at a coming key poll.
    bool holds(std::uint8_t code) const;

private:
    // The live sources' codes into the buffer (or dropped), and whatever
    // entered to `entered`; their events to `events`.  At a key poll, only
    // the sources due then.
    void poll_sources(std::vector<std::uint8_t>& entered, std::vector<GasEvent>& events, bool key_poll);

    long polls_ = 0;
    bool live_keys_ = true;
    std::vector<std::uint8_t> arrived_;
    std::vector<std::uint8_t> pumped_;  // entered since the last poll
    KeyQueue dropped_;
    PassScript<ScriptedCode> script_;
    PassScript<ScriptedEvent> event_script_;
    std::vector<GasEvent> events_;         // of the last poll
    std::vector<GasEvent> pumped_events_;  // came since the last poll
    std::vector<KeySource*> sources_;
    KeyQueue queue_;
    FrontKeyQueue front_;
};

}  // namespace particulas
