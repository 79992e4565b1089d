/*
 * Turns the bytes a terminal sends on standard input into console key codes. open() saves the
 * terminal's settings and descriptor flags, then switches to unechoed input that arrives key by
 * key without blocking. poll() reads what is waiting and decodes it through terminal_codes(), and
 * the destructor puts back what open() saved.
 */
#include "platform/terminal_keys.h"

#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "platform/key_names.h"

namespace particulas {

namespace {

struct Sequence {
    const char* bytes;  // after the ESC
    Extended key;
};

// What xterm-like terminals send, in both cursor-key modes.
const Sequence kSequences[] = {
    {"[A", Extended::Up},     {"[B", Extended::Down},   {"[C", Extended::Right},
    {"[D", Extended::Left},   {"[H", Extended::Home},   {"[F", Extended::End},
    {"OA", Extended::Up},     {"OB", Extended::Down},   {"OC", Extended::Right},
    {"OD", Extended::Left},   {"OH", Extended::Home},   {"OF", Extended::End},
    {"[1~", Extended::Home},  {"[2~", Extended::Ins},   {"[3~", Extended::Del},
    {"[4~", Extended::End},   {"[5~", Extended::PgUp},  {"[6~", Extended::PgDn},
    {"[7~", Extended::Home},  {"[8~", Extended::End},
    {"OP", Extended::F1},     {"OQ", Extended::F2},     {"OR", Extended::F3},
    {"OS", Extended::F4},     {"[11~", Extended::F1},   {"[12~", Extended::F2},
    {"[13~", Extended::F3},   {"[14~", Extended::F4},   {"[15~", Extended::F5},
    {"[17~", Extended::F6},   {"[18~", Extended::F7},   {"[19~", Extended::F8},
    {"[20~", Extended::F9},   {"[21~", Extended::F10},
    {"[1;3P", Extended::AltF1}, {"[1;3Q", Extended::AltF2}, {"[1;3R", Extended::AltF3},
    {"[1;3S", Extended::AltF4}, {"[15;3~", Extended::AltF5}, {"[17;3~", Extended::AltF6},
    {"[18;3~", Extended::AltF7}, {"[19;3~", Extended::AltF8}, {"[20;3~", Extended::AltF9},
    {"[21;3~", Extended::AltF10},
};

// Length of the escape sequence at the start of `rest` (just after ESC):
// CSI parameters end in a byte from '@' to '~', SS3 in one letter.
std::size_t sequence_length(std::string_view rest) {
    if (rest.empty()) return 0;
    if (rest[0] == 'O') return rest.size() >= 2 ? 2 : 0;
    if (rest[0] != '[') return 0;
    // Starts at 1 because '[' itself lies between '@' and '~' and would end the scan at once. In
    // "[15;3~" the digits and ';' lie below '@', so the scan stops at '~' and gives 6.
    for (std::size_t n = 1; n < rest.size(); ++n) {
        if (rest[n] >= '@' && rest[n] <= '~') return n + 1;
    }
    return 0;
}

}  // namespace

std::vector<std::uint8_t> terminal_codes(std::string_view bytes) {
    std::vector<std::uint8_t> codes;
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const auto c = static_cast<std::uint8_t>(bytes[n]);
        if (c == 27) {
            const std::size_t length = sequence_length(bytes.substr(n + 1));
            // Only the ESC is consumed here; what follows is decoded as ordinary bytes, so ESC and
            // then 'x' give kCodeEsc and 'x'.
            if (length == 0) {
                codes.push_back(kCodeEsc);  // a lone ESC
                continue;
            }
            const std::string_view sequence = bytes.substr(n + 1, length);
            for (const Sequence& s : kSequences) {
                if (sequence == s.bytes) {
                    auto two = extended_codes(s.key);
                    codes.insert(codes.end(), two.begin(), two.end());
                    break;
                }
            }
            // Skips the sequence whether or not the table knew it, so "[Z" yields no codes rather
            // than stray characters. The loop's own ++n accounts for the ESC.
            n += length;
        } else if (c == '\n') {
            codes.push_back(kCodeEnter);
        } else if (c == 127) {
            codes.push_back(kCodeBackspace);
        } else {
            // With ICRNL off, the Enter key's carriage return arrives as 13 and passes through
            // here unchanged.
            codes.push_back(c);
        }
    }
    return codes;
}

struct TerminalKeys::Saved {
    termios settings{};
    int flags = 0;
};

TerminalKeys::TerminalKeys(std::unique_ptr<Saved> saved) : saved_(std::move(saved)) {}

std::unique_ptr<TerminalKeys> TerminalKeys::open() {
    if (!isatty(STDIN_FILENO)) return nullptr;
    // A run in the background must not touch the terminal: the attempt
    // would stop it (SIGTTOU), and the keys are not meant for it.
    if (tcgetpgrp(STDIN_FILENO) != getpgrp()) return nullptr;
    auto saved = std::make_unique<Saved>();
    if (tcgetattr(STDIN_FILENO, &saved->settings) != 0) return nullptr;
    saved->flags = fcntl(STDIN_FILENO, F_GETFL);
    if (saved->flags < 0) return nullptr;

    // Changes are made on a copy, and only after both settings and flags are saved, so each early
    // return leaves the terminal as it was.
    termios raw = saved->settings;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    // With both at 0, read() returns at once, even when nothing was typed.
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    // ISIG is left alone, so the interrupt key keeps its signal, while the suspend and quit keys
    // lose theirs and arrive as plain bytes.
    raw.c_cc[VSUSP] = _POSIX_VDISABLE;
    raw.c_cc[VQUIT] = _POSIX_VDISABLE;
    if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return nullptr;
    fcntl(STDIN_FILENO, F_SETFL, saved->flags | O_NONBLOCK);
    return std::unique_ptr<TerminalKeys>(new TerminalKeys(std::move(saved)));
}

TerminalKeys::~TerminalKeys() {
    // O_NONBLOCK belongs to the open file description, which the shell may share, so it would
    // outlast this process if not put back.
    fcntl(STDIN_FILENO, F_SETFL, saved_->flags);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_->settings);
}

void TerminalKeys::poll(KeyQueue& queue) {
    char bytes[64];
    const ssize_t got = read(STDIN_FILENO, bytes, sizeof bytes);
    // Zero bytes and an error such as EAGAIN both count as no keys. Input beyond 64 bytes stays in
    // the terminal for the next poll.
    if (got <= 0) return;
    for (std::uint8_t code : terminal_codes(std::string_view(bytes, static_cast<std::size_t>(got)))) {
        queue.push_back(code);
    }
}

}  // namespace particulas
