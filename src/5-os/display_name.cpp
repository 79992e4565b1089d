/*
 * Turns the values of the two display variables into words for a message. A null or empty value
 * counts as not set, and a set one goes through quoted() before it enters the text. When both are
 * set, the Wayland display is named first.
 */
#include "5-os/display_name.h"

#include <cstdio>

namespace particulas {

namespace {

bool is_set(const char* value) { return value != nullptr && *value != '\0'; }

// The value as the user would type it: it comes from the environment and is
// echoed to a terminal, so nothing in it may act on the terminal.
std::string quoted(const char* value) {
    std::string text = "\"";
    for (const char* p = value; *p != '\0'; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        // The test is on the unsigned byte, so the bytes of a UTF-8 letter, all 0x80 or more,
        // become escapes: é gives \xC3\xA9. Escaping the quote and the backslash keeps a quote in
        // the value from looking like the closing one.
        if (byte < 0x20 || byte >= 0x7f || byte == '"' || byte == '\\') {
            // Four characters, such as \x1B, and the terminating null.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            text += escape;
        } else {
            text += *p;
        }
    }
    return text + "\"";
}

}  // namespace

std::string display_names(const char* x_display, const char* wayland_display) {
    const std::string x = is_set(x_display) ? "the X display " + quoted(x_display) : "";
    if (!is_set(wayland_display)) return x;
    const std::string wayland = "the Wayland display " + quoted(wayland_display);
    return x.empty() ? wayland : wayland + " or " + x;
}

std::string unopened_display(const char* x_display, const char* wayland_display) {
    const std::string x = is_set(x_display) ? "the X display " + quoted(x_display) : "";
    if (!is_set(wayland_display)) {
        if (!x.empty()) return "cannot open " + x;
        return std::string("no display is set (DISPLAY is ") + (x_display == nullptr ? "not set)" : "empty)");
    }
    const std::string wayland = "the Wayland display " + quoted(wayland_display);
    if (!x.empty()) return "cannot open " + wayland + " or " + x;
    return "cannot open " + wayland + ", and DISPLAY is " + (x_display == nullptr ? "not set" : "empty");
}

}  // namespace particulas
