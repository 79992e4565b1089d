#include "5-os/sdl_keys.h"

#include "5-os/console_codes.h"

namespace particulas {

namespace {

struct ExtendedKey {
    SDL_Keycode key;
    Extended code;
};

// Keys without a character code.  The keypad's digits count as these keys
// while Num Lock is off, as on the console.
constexpr ExtendedKey kNavigation[] = {
    {SDLK_UP, Extended::Up},       {SDLK_DOWN, Extended::Down},     {SDLK_LEFT, Extended::Left},
    {SDLK_RIGHT, Extended::Right}, {SDLK_HOME, Extended::Home},     {SDLK_END, Extended::End},
    {SDLK_PAGEUP, Extended::PgUp}, {SDLK_PAGEDOWN, Extended::PgDn}, {SDLK_INSERT, Extended::Ins},
    {SDLK_DELETE, Extended::Del},
};
constexpr ExtendedKey kKeypad[] = {
    {SDLK_KP_8, Extended::Up},   {SDLK_KP_2, Extended::Down}, {SDLK_KP_4, Extended::Left},
    {SDLK_KP_6, Extended::Right}, {SDLK_KP_7, Extended::Home}, {SDLK_KP_1, Extended::End},
    {SDLK_KP_9, Extended::PgUp}, {SDLK_KP_3, Extended::PgDn}, {SDLK_KP_0, Extended::Ins},
    {SDLK_KP_PERIOD, Extended::Del},
};
constexpr SDL_Keycode kFunctionKeys[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4, SDLK_F5,
                                         SDLK_F6, SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10};

Extended shifted(Extended first, int n) {
    return static_cast<Extended>(static_cast<int>(first) + n);
}

struct Modifiers {
    bool ctrl, alt, shift, num_lock;
};

// A key without a character code: the function keys, the cursor and
// editing keys, and the keypad's while Num Lock is off.  Shift, Ctrl and
// Alt give these keys other scan codes on the console (Shift+F1 84,
// Ctrl+Left 115, Alt+Up 152, ...), which no command uses; of those only
// Alt+F1..F10 are produced, and Shift leaves the cursor keys as they are.
// True when `key` is one of them, whatever it produced.
bool extended_press(SDL_Keycode key, const Modifiers& m, KeyPress& press) {
    for (int n = 0; n < 10; ++n) {
        if (key != kFunctionKeys[n]) continue;
        if (!m.ctrl && !m.shift) press.codes = extended_codes(shifted(m.alt ? Extended::AltF1 : Extended::F1, n));
        return true;
    }
    for (const ExtendedKey& k : kNavigation) {
        if (key == k.key && !m.ctrl && !m.alt) press.codes = extended_codes(k.code);
    }
    if (!m.num_lock) {
        for (const ExtendedKey& k : kKeypad) {
            if (key == k.key && !m.ctrl && !m.alt) {
                press.codes = extended_codes(k.code);
                press.drop_text = true;
            }
        }
    }
    return !press.codes.empty();
}

// A key with no Ctrl or Alt whose code the text does not give.
KeyPress plain_press(SDL_Keycode key, const Modifiers& m) {
    KeyPress press;
    switch (key) {
        case SDLK_ESCAPE: press.codes = {kCodeEsc}; break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: press.codes = {kCodeEnter}; break;
        case SDLK_BACKSPACE: press.codes = {kCodeBackspace}; break;
        case SDLK_TAB:
            // The front end's key: it never reaches the simulation, so
            // it changes no data file.
            if (!m.shift) press.front = front_key(kCodeTab);
            break;
        default: break;
    }
    return press;
}

// A key with Ctrl or Alt: Ctrl+letter is its control code.
KeyPress modified_press(SDL_Keycode key, std::uint16_t mod, const Modifiers& m) {
    KeyPress press;
    // Ctrl and Alt together are how some systems report AltGr, which types
    // characters: leave those to the text.
    if (m.ctrl && m.alt) return press;
    const bool character_key = key >= 32 && key < 127;
    if (m.ctrl && key >= SDLK_a && key <= SDLK_z) {
        press.codes = {static_cast<std::uint8_t>(key - SDLK_a + 1)};
    }
    // Right Alt is AltGr on many layouts, so only the left one holds back
    // the character.
    press.drop_text = character_key && (m.ctrl || (mod & KMOD_LALT) != 0);
    return press;
}

}  // namespace

KeyPress translate_key(SDL_Keycode key, std::uint16_t mod) {
    const Modifiers m{(mod & KMOD_CTRL) != 0, (mod & KMOD_ALT) != 0, (mod & KMOD_SHIFT) != 0, (mod & KMOD_NUM) != 0};
    KeyPress press;
    if ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && m.alt) {
        press.toggle_fullscreen = true;
        return press;
    }
    if (extended_press(key, m, press)) return press;
    return !m.ctrl && !m.alt ? plain_press(key, m) : modified_press(key, mod, m);
}

std::vector<std::uint8_t> translate_text(const char* utf8, FrontKeyQueue* front) {
    std::vector<std::uint8_t> codes;
    if (utf8 == nullptr) return codes;
    // Bytes of a character outside ASCII are all 0x80 or above, so skipping
    // those skips the whole character.
    for (const char* c = utf8; *c != '\0'; ++c) {
        const auto byte = static_cast<unsigned char>(*c);
        if (byte < 32 || byte >= 127) continue;
        if (const auto key = front_key(byte); key && front != nullptr) {
            front->push_back(*key);
        } else {
            codes.push_back(byte);
        }
    }
    return codes;
}

}  // namespace particulas
