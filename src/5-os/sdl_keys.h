// Key events of an SDL window turned into the codes the console keyboard
// gives: characters as their codes, ESC 27, Enter 13, Backspace 8,
// Ctrl+letter 1..26, and keys without a character code (cursor keys, F1 to
// F10, Alt+F1 to Alt+F10, ...) as 0 followed by their PC scan code.
//
// SDL reports a typed character twice, as a key event and then as text.
// Characters are taken from the text, which follows the keyboard layout;
// everything else from the key event.  Alt+Enter acts on the window
// itself; the front end's keys (+, -, Space and Tab) come apart from the
// console codes (5-os/front_keys.h).
#pragma once

#include <SDL_keycode.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "5-os/front_keys.h"

namespace particulas {

struct KeyPress {
    std::vector<std::uint8_t> codes;  // console codes of the press, in order
    bool toggle_fullscreen = false;   // Alt+Enter belongs to the window
    std::optional<FrontKey> front;    // Tab belongs to the front end: it hides and shows the panel
    // The text SDL sends after this press stands for nothing: the press
    // already gave its codes (Ctrl+letter), or the console gives no
    // character for it (Alt or Ctrl with a character key).
    bool drop_text = false;
};

// The meaning of a key press with the modifier state `mod` (SDL_Keymod bits).
KeyPress translate_key(SDL_Keycode key, std::uint16_t mod);

// The codes of text SDL reports as typed (UTF-8): each printable ASCII
// character as its code.  Characters outside ASCII give no code.  With
// `front`, the characters of front keys go there instead of being codes.
std::vector<std::uint8_t> translate_text(const char* utf8, FrontKeyQueue* front = nullptr);

}  // namespace particulas
