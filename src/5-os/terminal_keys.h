// The keyboard of the terminal a headless run was started from: raw input
// turned into the console's key codes, so that H, I and ESC work there as
// they do in the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "5-os/key_source.h"
#include "5-os/terminal_mode.h"

namespace particulas {

// How long a read that ends in ESC waits for the rest of an escape sequence.
// A terminal sends a sequence in one go, so its bytes come within a few
// milliseconds even over a slow link; a person takes far longer to type a
// second key.
inline constexpr int kEscapeWaitMs = 30;

// What a terminal sends, as console codes: characters as they are, Enter as
// 13, Backspace (DEL) as 8, a lone ESC as 27, the escape sequences of the
// cursor, editing and function keys as 0 and their PC scan code.  A key
// held with Alt (ESC and then the key) and an unknown sequence give nothing.
// The front end's keys (+, -, Space, Tab) go apart, as front keys.
//
// Bytes come in reads of any size, so a sequence may be cut anywhere: what
// is begun is kept until its end arrives.
class TerminalDecoder {
public:
    void feed(std::string_view bytes, KeyQueue& codes, FrontKeyQueue& front);
    // Inside an escape sequence: more bytes are needed to tell what it is.
    bool inside_sequence() const { return !pending_.empty(); }
    // No more bytes are coming soon: a lone ESC is ESC, and a sequence cut
    // short is Alt and a key (ESC [ is Alt+[), which gives nothing.
    void finish(KeyQueue& codes);

private:
    void end_sequence(KeyQueue& codes);
    std::string pending_;  // from the ESC on
};

// The codes of all of `bytes`, as if nothing followed them; the front keys
// among them go to `front` when it is given.
std::vector<std::uint8_t> terminal_codes(std::string_view bytes, FrontKeyQueue* front = nullptr);

class TerminalKeys final : public KeySource {
public:
    // The terminal on standard input, taken into raw mode (TerminalMode);
    // nullptr when standard input is not a terminal, or not this run's.
    static std::unique_ptr<TerminalKeys> open();
    // Keys read from `fd`, set up by the caller, waiting `escape_wait_ms`
    // for the rest of a sequence.
    TerminalKeys(int fd, int escape_wait_ms);
    ~TerminalKeys() override;  // puts the terminal back as it was, if taken

    // Reads what has arrived; never waits, but for the rest of an escape
    // sequence that a read cut short (at most escape_wait_ms).
    void poll(KeyQueue& codes, FrontKeyQueue& front) override;
    // Once a tick of the coarse clock (first_in_tick): a poll is a system
    // call, as long as a whole pass or more.
    bool due_at_key_poll() override;
    // The terminal's descriptor, for a wait that should end when a key comes.
    int fd() const { return fd_; }

    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

private:
    bool read_some(int timeout_ms, KeyQueue& codes, FrontKeyQueue& front);

    int fd_;
    int escape_wait_ms_;
    TerminalDecoder decoder_;
    std::int64_t asked_at_ = -1;  // the tick of the last key poll that asked (first_in_tick)
    std::unique_ptr<TerminalMode> mode_;
};

}  // namespace particulas
