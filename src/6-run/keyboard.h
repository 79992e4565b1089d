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
#pragma once

#include <cstdint>
#include <cstddef>
#include <vector>

#include "5-os/key_source.h"

namespace particulas {

// A key the command line types (--key PASS:KEY): its codes enter the buffer
// just before the key poll of its pass.
struct ScriptedKey {
    long pass = 0;                     // passes count from 1
    std::vector<std::uint8_t> codes;   // the codes the key produces
};

// One code of the script, and the pass before whose key poll it enters: a
// replay's keys are a million of these at most, kept as they are, sixteen
// bytes each.
struct ScriptedCode {
    long pass = 0;
    std::uint8_t code = 0;
};

class Keyboard {
public:
    // Queue `codes` to enter the buffer just before the key poll of pass
    // `pass` (passes count from 1).  Several calls for one pass append.
    void schedule(long pass, const std::vector<std::uint8_t>& codes);
    // The same for every code of `codes`, in its order, taken as it is.
    void schedule(std::vector<ScriptedCode> codes);
    void add_source(KeySource* source);
    // From now on the live sources are still polled, but the codes they
    // give are dropped: only the script feeds the buffer.  Their front keys
    // still come.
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
    // entered to `entered`.  At a key poll, only the sources due then.
    void poll_sources(std::vector<std::uint8_t>& entered, bool key_poll);

    long polls_ = 0;
    bool live_keys_ = true;
    std::vector<std::uint8_t> arrived_;
    std::vector<std::uint8_t> pumped_;  // entered since the last poll
    KeyQueue dropped_;
    // The script's codes, by pass, those before `entered_` in the buffer
    // already; sorted (stably) when a code came for an earlier pass than the
    // one before it.
    std::vector<ScriptedCode> script_;
    std::size_t entered_ = 0;
    bool in_order_ = true;
    std::vector<KeySource*> sources_;
    KeyQueue queue_;
    FrontKeyQueue front_;
};

}  // namespace particulas
