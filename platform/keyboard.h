// The console keyboard as the run loop sees it: a FIFO of key codes 0..255.
//
// Codes reach the FIFO from two kinds of feeder, both asked once per key
// poll: the scripted keys of the command line (--key PASS:KEY), which enter
// just before the poll of their pass, and the live sources of the platform
// (the window's key events, a terminal).  A key without a character code is
// two codes, 0 and then its PC scan code, exactly as the console gives them.
//
// What entered the buffer at each poll can be read back (arrived()), so
// that a run's keys can be recorded whatever fed them; and the live
// sources can be kept from feeding it at all (a replay takes its keys from
// its record alone), while they are still polled for what else they do.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <vector>

namespace particulas {

using KeyQueue = std::deque<std::uint8_t>;

// A live feeder of key codes.  poll() is called from kbhit(), once per pass,
// and must never block; it appends whatever arrived since the last poll.
class KeySource {
public:
    virtual ~KeySource() = default;
    virtual void poll(KeyQueue& queue) = 0;
};

class Keyboard {
public:
    // Queue `codes` to enter the buffer just before the key poll of pass
    // `pass` (passes count from 1).  Several calls for one pass append.
    void schedule(long pass, const std::vector<std::uint8_t>& codes);
    void add_source(KeySource* source);
    // From now on the live sources are still polled, but what they give
    // is dropped: only the script feeds the buffer.
    void ignore_live_keys() { live_keys_ = false; }

    // The run loop calls kbhit() exactly once per pass, at the key poll; that
    // call is what counts passes for the script.  Never blocks.
    bool kbhit();
    // Returns and consumes the next code.  Called only after kbhit() said yes.
    int getch();
    // The codes that entered the buffer at the last kbhit(), in the order
    // they entered: the script's for that pass first, then the sources'.
    const std::vector<std::uint8_t>& arrived() const { return arrived_; }

private:
    long polls_ = 0;
    bool live_keys_ = true;
    std::vector<std::uint8_t> arrived_;
    KeyQueue dropped_;
    std::map<long, std::vector<std::uint8_t>> script_;
    std::vector<KeySource*> sources_;
    KeyQueue queue_;
};

}  // namespace particulas
