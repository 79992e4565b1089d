#include <gtest/gtest.h>

#include "6-run/key_names.h"
#include "6-run/keyboard.h"

namespace particulas {
namespace {

using Codes = std::vector<std::uint8_t>;

TEST(KeyNames, NamesGiveTheConsoleCodes) {
    const std::pair<const char*, Codes> cases[] = {
        {"H", {72}},          {"h", {104}},         {"I", {73}},        {"i", {105}},
        {"ESC", {27}},        {"esc", {27}},        {"ENTER", {13}},    {"TAB", {9}},
        {"BACKSPACE", {8}},   {"UP", {0, 72}},      {"PGUP", {0, 73}},  {"DOWN", {0, 80}},
        {"LEFT", {0, 75}},    {"RIGHT", {0, 77}},   {"PGDN", {0, 81}},  {"HOME", {0, 71}},
        {"END", {0, 79}},     {"INS", {0, 82}},     {"DEL", {0, 83}},   {"F1", {0, 59}},
        {"F10", {0, 68}},     {"ALT+F1", {0, 104}}, {"alt+f2", {0, 105}}, {"ALT+F10", {0, 113}},
        {"#0", {0}},          {"#255", {255}},      {":", {58}},        {" ", {32}}, {"#", {35}},
    };
    for (const auto& [name, codes] : cases) {
        auto got = key_codes(name);
        ASSERT_TRUE(got.has_value()) << name;
        EXPECT_EQ(*got, codes) << name;
    }
    for (const char* bad : {"", "#256", "#1000", "#-1", "#1a", "F11", "ALT+F11", "CTRL", "HH", "\t"}) {
        EXPECT_FALSE(key_codes(bad).has_value()) << "'" << bad << "'";
    }
}

class FakeSource : public KeySource {
public:
    void poll(KeyQueue& codes, FrontKeyQueue& front) override {
        ++polls;
        for (auto c : pending) codes.push_back(c);
        pending.clear();
        front.insert(front.end(), pending_front.begin(), pending_front.end());
        pending_front.clear();
    }
    Codes pending;
    std::vector<FrontKey> pending_front;
    int polls = 0;
};

TEST(Keyboard, ScriptedCodesEnterJustBeforeTheirPassAndAreReadInOrder) {
    Keyboard keyboard;
    keyboard.schedule(3, {0, 72});
    keyboard.schedule(3, {27});
    EXPECT_FALSE(keyboard.kbhit());  // pass 1
    EXPECT_FALSE(keyboard.kbhit());  // pass 2
    Codes read;
    while (keyboard.kbhit()) read.push_back(static_cast<std::uint8_t>(keyboard.getch()));  // passes 3, 4, 5
    EXPECT_EQ(read, (Codes{0, 72, 27}));
}

TEST(Keyboard, LiveSourcesArePolledAtEveryPoll) {
    Keyboard keyboard;
    FakeSource live;
    keyboard.add_source(&live);
    keyboard.schedule(1, {104});
    live.pending = {73};
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_EQ(keyboard.getch(), 104);  // the script's code entered first
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_EQ(keyboard.getch(), 73);
    EXPECT_FALSE(keyboard.kbhit());
    EXPECT_EQ(live.polls, 3);
}

// What a record keeps: each code once, at the poll it entered, whatever fed
// it, and not again at the later polls that read it.
TEST(Keyboard, EachPollSaysWhatEnteredAtIt) {
    Keyboard keyboard;
    FakeSource live;
    keyboard.add_source(&live);
    keyboard.schedule(1, {'h', 'h'});
    live.pending = {27};
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_EQ(keyboard.arrived(), (Codes{'h', 'h', 27})) << "the script's codes first, then the live ones";
    keyboard.getch();
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_TRUE(keyboard.arrived().empty()) << "codes still waiting entered at an earlier poll";
    live.pending = {'I'};
    keyboard.getch();
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_EQ(keyboard.arrived(), (Codes{'I'}));
}

// A replay: the live sources go on being polled (a window shows its
// picture and hears its close button then), but feed nothing.
TEST(Keyboard, IgnoredLiveKeysArePolledAndDropped) {
    Keyboard keyboard;
    FakeSource live;
    keyboard.add_source(&live);
    keyboard.ignore_live_keys();
    keyboard.schedule(2, {'I'});
    live.pending = {'h', 27};
    EXPECT_FALSE(keyboard.kbhit());
    EXPECT_TRUE(keyboard.arrived().empty());
    live.pending = {27};
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_EQ(keyboard.arrived(), (Codes{'I'}));
    EXPECT_EQ(keyboard.getch(), 'I');
    EXPECT_FALSE(keyboard.kbhit());
    EXPECT_EQ(live.polls, 3);
}

// The front end's keys never enter the buffer, and a pump between passes
// takes the codes typed meanwhile without counting a pass for the script.
TEST(Keyboard, FrontKeysGoApartAndPumpingCountsNoPass) {
    Keyboard keyboard;
    FakeSource live;
    keyboard.add_source(&live);
    keyboard.schedule(2, {'I'});
    live.pending = {'h', 27};
    live.pending_front = {FrontKey::Pause, FrontKey::Faster};
    keyboard.pump();
    EXPECT_TRUE(keyboard.holds(27));
    EXPECT_FALSE(keyboard.holds('I'));
    const FrontKeyQueue front = keyboard.take_front_keys();
    EXPECT_EQ(std::vector<FrontKey>(front.begin(), front.end()),
              (std::vector<FrontKey>{FrontKey::Pause, FrontKey::Faster}));
    EXPECT_FALSE(keyboard.has_front_keys());
    Codes read;
    while (keyboard.kbhit()) read.push_back(static_cast<std::uint8_t>(keyboard.getch()));  // passes 1, 2, 3
    EXPECT_EQ(read, (Codes{'h', 27, 'I'})) << "the I of pass 2 came at pass 2, after the pump";
}

// A source that is not due is left alone at the key poll, not at a pump:
// what it holds then enters at the pump, and is read at the next poll.
TEST(Keyboard, ASourceNotDueIsAskedOnlyByAPump) {
    class Costly : public FakeSource {
    public:
        bool due_at_key_poll() override { return due; }
        bool due = false;
    };
    Keyboard keyboard;
    Costly live;
    keyboard.add_source(&live);
    live.pending = {'h'};
    EXPECT_FALSE(keyboard.kbhit());
    EXPECT_FALSE(keyboard.kbhit());
    EXPECT_EQ(live.polls, 0);
    keyboard.pump();
    EXPECT_EQ(live.polls, 1);
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_EQ(keyboard.arrived(), (Codes{'h'}));
    EXPECT_EQ(keyboard.getch(), 'h');
    live.due = true;
    live.pending = {27};
    ASSERT_TRUE(keyboard.kbhit());
    EXPECT_EQ(keyboard.getch(), 27);
    EXPECT_EQ(live.polls, 2);
}

// Codes pumped between two polls are recorded at the second, before the
// script's of its pass: the order they entered, the order a replay gives.
TEST(Keyboard, PumpedCodesArriveAtTheNextPoll) {
    Keyboard keyboard;
    FakeSource live;
    keyboard.add_source(&live);
    EXPECT_FALSE(keyboard.kbhit());  // pass 1
    live.pending = {'h'};
    keyboard.pump();
    keyboard.schedule(2, {'I'});
    live.pending = {27};
    ASSERT_TRUE(keyboard.kbhit());  // pass 2
    EXPECT_EQ(keyboard.arrived(), (Codes{'h', 'I', 27}));
    keyboard.ignore_live_keys();
    live.pending = {'h'};
    live.pending_front = {FrontKey::Slower};
    keyboard.pump();
    ASSERT_TRUE(keyboard.kbhit());  // pass 3
    EXPECT_TRUE(keyboard.arrived().empty()) << "a replay drops the live codes, pumped or not";
    EXPECT_EQ(keyboard.take_front_keys().size(), 1u) << "and keeps their front keys";
}

// The script's codes and events, however they were given (one --key after
// another in any order, or a record's handed over whole), come in pass
// order, those of one pass in the order they were given; an event at the
// poll of its pass, a code just before it.
TEST(Keyboard, ScriptedCodesAndEventsComeInPassOrderHoweverGiven) {
    using Events = std::vector<GasEvent>;
    Keyboard keyboard;
    keyboard.schedule(3, {'I'});
    keyboard.schedule(std::vector<ScriptedCode>{{1, 'h'}, {3, 'H'}});
    keyboard.schedule(2, {0, 72});
    keyboard.schedule_events(3, {GasEvent::cool});
    keyboard.schedule_events(std::vector<ScriptedEvent>{{2, GasEvent::heat}, {3, GasEvent::heat}});
    keyboard.schedule_events(1, {GasEvent::heat, GasEvent::cool});
    const Codes codes[] = {{'h'}, {0, 72}, {'I', 'H'}, {}};
    const Events events[] = {{GasEvent::heat, GasEvent::cool}, {GasEvent::heat}, {GasEvent::cool, GasEvent::heat}, {}};
    for (int pass = 1; pass <= 4; ++pass) {
        keyboard.kbhit();
        EXPECT_EQ(keyboard.arrived(), codes[pass - 1]) << "pass " << pass;
        EXPECT_EQ(keyboard.events(), events[pass - 1]) << "pass " << pass;
    }
}

}  // namespace
}  // namespace particulas
