// The keyboard of the terminal a headless run was started from: raw,
// non-blocking input turned into the console's key codes, so that H, I and
// ESC work there as they do in the window.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace particulas {

// The console codes of what a terminal sends: characters as they are, Enter
// as 13, Backspace (DEL) as 8, a lone ESC as 27, and the escape sequences of
// the cursor, editing and function keys as 0 and their PC scan code.  An
// unknown sequence yields nothing.
std::vector<std::uint8_t> terminal_codes(std::string_view bytes);

class TerminalKeys final : public KeySource {
public:
    // Puts the terminal on standard input into raw, non-blocking mode;
    // nullptr when standard input is not a terminal, or not this run's.  Ctrl+C still ends the
    // run (as a signal, as ESC); the suspend and quit keys arrive as their
    // codes instead, so that the terminal is never left raw behind a
    // stopped or dumped process.
    static std::unique_ptr<TerminalKeys> open();
    ~TerminalKeys() override;  // puts the terminal back as it was

    void poll(KeyQueue& queue) override;

    TerminalKeys(const TerminalKeys&) = delete;
    TerminalKeys& operator=(const TerminalKeys&) = delete;

private:
    struct Saved;
    explicit TerminalKeys(std::unique_ptr<Saved> saved);
    std::unique_ptr<Saved> saved_;
};

}  // namespace particulas
