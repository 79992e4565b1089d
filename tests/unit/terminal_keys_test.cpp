#include <gtest/gtest.h>

#include <chrono>
#include <pty.h>
#include <string>
#include <termios.h>
#include <tuple>
#include <thread>
#include <unistd.h>

#include "5-os/terminal_keys.h"

namespace particulas {
namespace {

using Codes = std::vector<std::uint8_t>;

TEST(TerminalKeys, WhatATerminalSendsBecomesConsoleCodes) {
    const std::pair<std::string_view, Codes> cases[] = {
        {"H", {72}},
        {"hiI", {104, 105, 73}},
        {"\x1b", {27}},
        {"\x1b\x1b", {27, 27}},
        {"h\x1b", {104, 27}},
        {"\n", {13}},
        {"\r", {13}},
        {"\x7f", {8}},
        {"\x1a", {26}},  // Ctrl+Z arrives as its code, it does not suspend
        {"\x1b[A", {0, 72}},
        {"\x1bOA", {0, 72}},
        {"\x1b[5~", {0, 73}},
        {"\x1b[6~h", {0, 81, 104}},
        {"\x1bOP", {0, 59}},
        {"\x1b[21~", {0, 68}},
        {"\x1b[1;3P", {0, 104}},
        {"\x1b[20;3~", {0, 112}},
        {"\x1b[3~", {0, 83}},
        {"\x1b\x1b[A", {27, 0, 72}},
        {"\x1b[99~x", {'x'}},  // an unknown sequence is dropped whole
        // Alt and a key is ESC and the key: no command, and no ESC.
        {"\x1bh", {}},
        {"\x1bH", {}},
        {"\x1bi", {}},
        {"\x1b[", {}},  // Alt+[, or a sequence that never ended
        {"\x1bO", {}},
        {"\x1bhI", {'I'}},
        // An overlong sequence is read to its final byte, and dropped.
        {"\x1b[1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1;1hI", {'I'}},
        // A control byte cannot be part of a sequence.
        {"\x1b[1\rh", {13, 'h'}},
    };
    for (const auto& [bytes, codes] : cases) {
        EXPECT_EQ(terminal_codes(bytes), codes) << testing::PrintToString(std::string(bytes));
    }
}

// The front end's keys come apart from the codes, so that they never reach
// the simulation's key buffer; held with Alt they are nothing at all.
TEST(TerminalKeys, TheFrontEndsKeysComeApart) {
    using F = FrontKey;
    const std::tuple<std::string_view, Codes, std::vector<F>> cases[] = {
        {"+- \t", {}, {F::Faster, F::Slower, F::Pause, F::Panel}},
        {"h+i", {'h', 'i'}, {F::Faster}},
        {"\x1b[A-", {0, 72}, {F::Slower}},
        {"\x1b+", {}, {}},
        {"\x1b \x1b\t", {}, {}},
        {"\x1b[1 hI", {'I'}, {}},  // a space inside a sequence is part of it
    };
    for (const auto& [bytes, codes, front] : cases) {
        FrontKeyQueue got;
        EXPECT_EQ(terminal_codes(bytes, &got), codes) << testing::PrintToString(std::string(bytes));
        EXPECT_EQ(std::vector<F>(got.begin(), got.end()), front) << testing::PrintToString(std::string(bytes));
    }
}

// Reads end anywhere: a sequence cut at any byte gives the same codes as
// the sequence whole.
TEST(TerminalKeys, ASequenceCutBetweenReadsGivesItsCodesWhole) {
    for (const std::string bytes : {"h\x1b[A", "\x1b[21~i", "\x1bOP", "\x1b[1;3Ph", "I\x1bhH", "\x1b\x1b[6~"}) {
        const Codes whole = terminal_codes(bytes);
        for (std::size_t cut = 1; cut < bytes.size(); ++cut) {
            TerminalDecoder decoder;
            KeyQueue queue;
            FrontKeyQueue front;
            decoder.feed(std::string_view(bytes).substr(0, cut), queue, front);
            decoder.feed(std::string_view(bytes).substr(cut), queue, front);
            decoder.finish(queue);
            EXPECT_EQ(Codes(queue.begin(), queue.end()), whole)
                << testing::PrintToString(bytes) << " cut after " << cut;
        }
    }
}

// The reading side on a pseudo-terminal of the test's own: what a real
// terminal delivers, in the pieces it delivers it in.
class TerminalReads : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(openpty(&master_, &slave_, nullptr, nullptr, nullptr), 0);
        termios raw{};
        ASSERT_EQ(tcgetattr(slave_, &raw), 0);
        cfmakeraw(&raw);
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        ASSERT_EQ(tcsetattr(slave_, TCSANOW, &raw), 0);
    }
    void TearDown() override {
        close(master_);
        close(slave_);
    }
    void type(const std::string& bytes) {
        ASSERT_EQ(write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        tcdrain(master_);
    }
    // Polls until `count` codes came, or the poll gives nothing more.
    Codes poll_for(TerminalKeys& keys, std::size_t count) {
        KeyQueue queue;
        FrontKeyQueue front;
        for (int tries = 0; tries < 2000 && queue.size() < count; ++tries) {
            keys.poll(queue, front);
            if (queue.size() < count) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return {queue.begin(), queue.end()};
    }
    int master_ = -1, slave_ = -1;
};

TEST_F(TerminalReads, ALoneEscIsEscOnceNothingFollows) {
    TerminalKeys keys(slave_, 20);
    type("\x1b");
    EXPECT_EQ(poll_for(keys, 1), (Codes{27}));
    type("\x1bh");  // Alt+H
    type("i");
    EXPECT_EQ(poll_for(keys, 1), (Codes{'i'}));
}

// The rest of an arrow key that comes a moment after its ESC is waited for.
// The wait is long here, so that a busy machine cannot make the test fail;
// it ends as soon as the bytes come.
TEST_F(TerminalReads, AnArrowKeySplitAcrossTwoReadsIsOneKey) {
    TerminalKeys keys(slave_, 10000);
    type("\x1b");
    std::thread rest([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        type("[A");
    });
    const Codes codes = poll_for(keys, 2);
    rest.join();
    EXPECT_EQ(codes, (Codes{0, 72}));
}

// A sequence that the read buffer's end cuts in two: the first read ends in
// ESC, the rest is there for the next.
TEST_F(TerminalReads, ASequenceAcrossTheEndOfTheReadBufferIsOneKey) {
    for (std::size_t before : {62u, 63u, 64u, 127u}) {
        SCOPED_TRACE(before);
        TerminalKeys keys(slave_, 20);
        type(std::string(before, 'x') + "\x1b[5~h");
        Codes expected(before, 'x');
        expected.insert(expected.end(), {0, 73, 'h'});
        EXPECT_EQ(poll_for(keys, expected.size()), expected);
    }
}

// The terminal is asked at most once a tick of the coarse clock at key
// polls, whose passes may be a microsecond apart; a key typed meanwhile is
// read at the first key poll of the next tick, or by a pump at once.
TEST_F(TerminalReads, AKeyPollAsksOnceATick) {
    TerminalKeys keys(slave_, 20);
    EXPECT_TRUE(keys.due_at_key_poll());
    // Ticks are a millisecond apart or more, however long the machine
    // keeps the test from running.
    constexpr int kPolls = 100000;
    int asked = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int n = 0; n < kPolls; ++n) asked += keys.due_at_key_poll() ? 1 : 0;
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LE(asked, 1 + ms) << kPolls << " key polls in " << ms << " ms";
    // The coarse clock ticks every 1 to 10 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    EXPECT_TRUE(keys.due_at_key_poll());
}

}  // namespace
}  // namespace particulas
