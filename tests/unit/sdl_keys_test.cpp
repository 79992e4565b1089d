/*
 * Checks how SDL key presses and typed text become the console codes the simulation reads. A key
 * event and the text it types are translated by separate calls, so the tests cover both halves: a
 * letter gives no code as a key and its ASCII code as text. A table of presses runs through one
 * parameterized test, which also requires that no press in it switches full screen or reaches the
 * front end. The presses that do either have tests of their own, and the last test covers text
 * without a front-end queue.
 */
#include "5-os/sdl_keys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace particulas {
namespace {

using Codes = std::vector<std::uint8_t>;

// One press and what must come of it. An empty codes list means the key event itself puts nothing
// in the key buffer.
struct KeyCase {
    const char* name;
    SDL_Keycode key;
    std::uint16_t mod;
    Codes codes;
    // True where a character key must not also type: Ctrl or left Alt with a letter, Ctrl with a
    // digit, the keypad with Num Lock off.
    bool drop_text;
    // GoogleTest finds this by argument-dependent lookup and prints the row's name in a failure;
    // without it the struct would show as raw bytes.
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class TranslateKey : public ::testing::TestWithParam<KeyCase> {};

// The last two checks hold for every row, so plain Tab and Alt+Enter cannot be added to the table.
TEST_P(TranslateKey, GivesTheConsoleCodes) {
    const KeyCase& c = GetParam();
    const KeyPress press = translate_key(c.key, c.mod);
    EXPECT_EQ(press.codes, c.codes);
    EXPECT_EQ(press.drop_text, c.drop_text);
    EXPECT_FALSE(press.toggle_fullscreen);
    EXPECT_FALSE(press.front.has_value());
}

constexpr std::uint16_t kNone = KMOD_NONE;
constexpr std::uint16_t kNum = KMOD_NUM;

// The name of a row becomes the end of its test's name, so it must be unique and hold only
// letters, digits and underscores. Ctrl with a letter gives its place in the alphabet: a is 1, h
// is 8, z is 26. Some scan codes equal a letter's ASCII code, hence the "acts_as" rows: Up is 72,
// which is H, and Alt+F1 is 104, which is h.
INSTANTIATE_TEST_SUITE_P(
    Keys, TranslateKey,
    ::testing::Values(
        // Characters come as text; their key events give nothing.
        KeyCase{"letter", SDLK_h, kNone, {}, false},
        KeyCase{"shifted_letter", SDLK_i, KMOD_LSHIFT, {}, false},
        KeyCase{"caps_lock_letter", SDLK_i, KMOD_CAPS, {}, false},
        KeyCase{"right_alt_letter_is_altgr", SDLK_q, KMOD_RALT, {}, false},
        KeyCase{"ctrl_alt_is_altgr", SDLK_q, KMOD_LCTRL | KMOD_LALT, {}, false},
        // Keys with a character code of their own.
        KeyCase{"escape", SDLK_ESCAPE, kNone, {27}, false},
        KeyCase{"enter", SDLK_RETURN, kNone, {13}, false},
        KeyCase{"keypad_enter", SDLK_KP_ENTER, kNum, {13}, false},
        KeyCase{"backspace", SDLK_BACKSPACE, kNone, {8}, false},
        KeyCase{"shift_tab", SDLK_TAB, KMOD_LSHIFT, {}, false},
        KeyCase{"ctrl_tab", SDLK_TAB, KMOD_LCTRL, {}, false},
        KeyCase{"ctrl_a", SDLK_a, KMOD_LCTRL, {1}, true},
        KeyCase{"ctrl_h_is_backspace", SDLK_h, KMOD_RCTRL, {8}, true},
        KeyCase{"ctrl_shift_z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, {26}, true},
        KeyCase{"ctrl_digit", SDLK_1, KMOD_LCTRL, {}, true},
        KeyCase{"left_alt_letter", SDLK_h, KMOD_LALT, {}, true},
        // Keys without a character code: 0, then the scan code.
        KeyCase{"up_acts_as_h", SDLK_UP, kNone, {0, 72}, false},
        KeyCase{"page_up_acts_as_i", SDLK_PAGEUP, kNone, {0, 73}, false},
        KeyCase{"down", SDLK_DOWN, kNone, {0, 80}, false},
        KeyCase{"left", SDLK_LEFT, kNone, {0, 75}, false},
        KeyCase{"right", SDLK_RIGHT, kNone, {0, 77}, false},
        KeyCase{"home", SDLK_HOME, kNone, {0, 71}, false},
        KeyCase{"end", SDLK_END, kNone, {0, 79}, false},
        KeyCase{"page_down", SDLK_PAGEDOWN, kNone, {0, 81}, false},
        KeyCase{"insert", SDLK_INSERT, kNone, {0, 82}, false},
        KeyCase{"delete", SDLK_DELETE, kNone, {0, 83}, false},
        KeyCase{"shift_up", SDLK_UP, KMOD_RSHIFT, {0, 72}, false},
        KeyCase{"ctrl_left", SDLK_LEFT, KMOD_LCTRL, {}, false},
        KeyCase{"f1", SDLK_F1, kNone, {0, 59}, false},
        KeyCase{"f10", SDLK_F10, kNone, {0, 68}, false},
        KeyCase{"alt_f1_acts_as_h", SDLK_F1, KMOD_LALT, {0, 104}, false},
        KeyCase{"alt_f2_acts_as_i", SDLK_F2, KMOD_RALT, {0, 105}, false},
        KeyCase{"alt_f10", SDLK_F10, KMOD_LALT, {0, 113}, false},
        KeyCase{"shift_f1", SDLK_F1, KMOD_LSHIFT, {}, false},
        KeyCase{"f11_has_no_code", SDLK_F11, kNone, {}, false},
        // The keypad is the cursor block while Num Lock is off.
        KeyCase{"keypad_8_is_up", SDLK_KP_8, kNone, {0, 72}, true},
        KeyCase{"keypad_9_is_page_up", SDLK_KP_9, kNone, {0, 73}, true},
        KeyCase{"keypad_period_is_delete", SDLK_KP_PERIOD, kNone, {0, 83}, true},
        KeyCase{"keypad_8_with_num_lock_types", SDLK_KP_8, kNum, {}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Either Alt counts here, though right Alt with a letter is AltGr; Enter without Alt gives 13 in
// the table above.
TEST(TranslateKeyWindow, AltEnterSwitchesFullScreenAndGivesNoCode) {
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
        for (std::uint16_t mod : {KMOD_LALT, KMOD_RALT}) {
            const KeyPress press = translate_key(key, mod);
            EXPECT_TRUE(press.toggle_fullscreen);
            EXPECT_TRUE(press.codes.empty());
        }
    }
}

// Tab (which hides and shows the panel), +, - and Space belong to the front
// end: no console code comes of them, so they never reach the simulation.
TEST(TranslateKeyWindow, TheFrontEndsKeysComeApart) {
    // An empty optional compares unequal to a FrontKey, so a Tab without a front key fails here
    // instead of being read.
    const KeyPress tab = translate_key(SDLK_TAB, KMOD_NONE);
    EXPECT_EQ(tab.front, FrontKey::Panel);
    EXPECT_TRUE(tab.codes.empty()) << "Tab never enters the simulation's key buffer";
    EXPECT_FALSE(tab.toggle_fullscreen);
    EXPECT_FALSE(translate_key(SDLK_TAB, KMOD_LSHIFT).front.has_value());
    EXPECT_FALSE(translate_key(SDLK_h, KMOD_NONE).front.has_value());
    FrontKeyQueue front;
    // One string mixes both kinds: h stays a code, while +, Space and - go to the queue in the
    // order typed.
    EXPECT_EQ(translate_text("h+ -", &front), (Codes{'h'}));
    EXPECT_EQ(std::vector<FrontKey>(front.begin(), front.end()),
              (std::vector<FrontKey>{FrontKey::Faster, FrontKey::Pause, FrontKey::Slower}));
}

TEST(TranslateText, GivesPrintableAsciiAndSkipsTheRest) {
    struct Case {
        const char* text;
        Codes codes;
    };
    // With no queue passed, Space stays a code: "~ " gives 126 and 32. A hex escape runs on over
    // any hex digit, so \xa7h ends before the h, but a letter from a to f there would be
    // swallowed.
    const Case cases[] = {
        {"H", {72}},
        {"h", {104}},
        {"I", {73}},
        {"i", {105}},
        {"~ ", {126, 32}},
        {"\xc3\xa7h", {104}},       // a c-cedilla, then h
        {"\xe2\x82\xac", {}},        // the euro sign
        {"\x7f\x1b", {}},            // control characters are not text
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(translate_text(c.text), c.codes) << c.text;
    // A null text counts as empty.
    EXPECT_TRUE(translate_text(nullptr).empty());
}

}  // namespace
}  // namespace particulas
