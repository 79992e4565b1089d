#include "5-os/terminal_keys.h"

#include <cmath>
#include <poll.h>
#include <unistd.h>

#include "5-os/clock.h"
#include "5-os/console_codes.h"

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

// The longest sequence kept; a longer one is still read to its end, and
// then dropped, as it cannot be one of the table's.
constexpr std::size_t kLongestSequence = 16;
// One read's worth of bytes; a sequence may straddle two reads.
constexpr std::size_t kReadBytes = 64;

void plain(std::uint8_t c, KeyQueue& codes, FrontKeyQueue& front) {
    if (const auto key = front_key(c)) {
        front.push_back(*key);
    } else if (c == '\n') {
        codes.push_back(kCodeEnter);
    } else if (c == 127) {
        codes.push_back(kCodeBackspace);
    } else {
        codes.push_back(c);
    }
}

}  // namespace

// ESC starts a sequence; ESC [ is followed by parameter bytes (0x20 to
// 0x3F) up to a final byte (0x40 to 0x7E), ESC O by one byte.  ESC and any
// other byte is the key held with Alt.
void TerminalDecoder::feed(std::string_view bytes, KeyQueue& codes, FrontKeyQueue& front) {
    for (const char byte : bytes) {
        const auto c = static_cast<std::uint8_t>(byte);
        if (pending_.empty()) {
            if (c == kCodeEsc) {
                pending_ = byte;
            } else {
                plain(c, codes, front);
            }
        } else if (c == kCodeEsc) {
            // A new sequence: the ESC before it was a lone ESC, or what it
            // began was cut short.
            if (pending_.size() == 1) codes.push_back(kCodeEsc);
            pending_ = byte;
        } else if (pending_.size() == 1) {
            if (c == '[' || c == 'O') {
                pending_ += byte;
            } else {
                pending_.clear();  // Alt and a key: no command
            }
        } else if (pending_[1] == 'O' || (c >= 0x40 && c <= 0x7E)) {
            pending_ += byte;
            end_sequence(codes);
        } else if (c >= 0x20 && c <= 0x3F) {
            if (pending_.size() < kLongestSequence) pending_ += byte;
        } else {
            // No sequence holds this byte: what was begun is dropped, and
            // the byte is taken as typed.
            pending_.clear();
            plain(c, codes, front);
        }
    }
}

void TerminalDecoder::end_sequence(KeyQueue& codes) {
    const std::string_view sequence = std::string_view(pending_).substr(1);
    for (const Sequence& s : kSequences) {
        if (sequence == s.bytes) {
            for (std::uint8_t code : extended_codes(s.key)) codes.push_back(code);
            break;
        }
    }
    pending_.clear();
}

void TerminalDecoder::finish(KeyQueue& codes) {
    if (pending_.size() == 1) codes.push_back(kCodeEsc);
    pending_.clear();
}

std::vector<std::uint8_t> terminal_codes(std::string_view bytes, FrontKeyQueue* front) {
    TerminalDecoder decoder;
    KeyQueue codes;
    FrontKeyQueue front_keys;
    decoder.feed(bytes, codes, front_keys);
    if (front != nullptr) front->insert(front->end(), front_keys.begin(), front_keys.end());
    decoder.finish(codes);
    return {codes.begin(), codes.end()};
}

TerminalKeys::TerminalKeys(int fd, int escape_wait_ms) : fd_(fd), escape_wait_ms_(escape_wait_ms) {}

std::unique_ptr<TerminalKeys> TerminalKeys::open() {
    auto mode = TerminalMode::take(STDIN_FILENO);
    if (!mode) return nullptr;
    auto keys = std::make_unique<TerminalKeys>(STDIN_FILENO, kEscapeWaitMs);
    keys->mode_ = std::move(mode);
    return keys;
}

TerminalKeys::~TerminalKeys() = default;

bool TerminalKeys::read_some(int timeout_ms, KeyQueue& codes, FrontKeyQueue& front) {
    pollfd ready{fd_, POLLIN, 0};
    if (::poll(&ready, 1, timeout_ms) <= 0 || !(ready.revents & POLLIN)) return false;
    char bytes[kReadBytes];
    const ssize_t got = ::read(fd_, bytes, sizeof bytes);
    if (got <= 0) return false;
    decoder_.feed(std::string_view(bytes, static_cast<std::size_t>(got)), codes, front);
    return true;
}

bool TerminalKeys::due_at_key_poll() {
    return first_in_tick(asked_at_);
}

void TerminalKeys::poll(KeyQueue& codes, FrontKeyQueue& front) {
    if (!read_some(0, codes, front)) return;
    // A read that ends inside a sequence (ESC last, or ESC [ 1 ;) waits a
    // moment for the rest: a terminal sends the rest at once, so only a
    // lone ESC, or Alt and a key, ever waits the whole time.
    const double until = steady_seconds() + escape_wait_ms_ / 1000.0;
    while (decoder_.inside_sequence()) {
        const double left_ms = (until - steady_seconds()) * 1000.0;
        if (left_ms <= 0 || !read_some(static_cast<int>(std::ceil(left_ms)), codes, front)) break;
    }
    decoder_.finish(codes);
}

}  // namespace particulas
