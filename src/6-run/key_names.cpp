/*
 * Turns a key's name into its console codes by trying three readings in turn: a single character,
 * then # with a decimal number, then the table of named keys. A name shaped like one of the first
 * two is settled there, even when it is refused. The table is built at the first lookup that
 * reaches it and only read from then on.
 */
#include "6-run/key_names.h"

#include <cctype>
#include <string>

#include "5-os/console_codes.h"

namespace particulas {

namespace {

struct Named {
    const char* name;
    std::vector<std::uint8_t> codes;
};

const std::vector<Named>& table() {
    static const std::vector<Named> keys = [] {
        std::vector<Named> t = {
            {"ESC", {kCodeEsc}},
            {"ENTER", {kCodeEnter}},
            {"TAB", {kCodeTab}},
            {"BACKSPACE", {kCodeBackspace}},
            {"UP", extended_codes(Extended::Up)},
            {"DOWN", extended_codes(Extended::Down)},
            {"LEFT", extended_codes(Extended::Left)},
            {"RIGHT", extended_codes(Extended::Right)},
            {"PGUP", extended_codes(Extended::PgUp)},
            {"PGDN", extended_codes(Extended::PgDn)},
            {"HOME", extended_codes(Extended::Home)},
            {"END", extended_codes(Extended::End)},
            {"INS", extended_codes(Extended::Ins)},
            {"DEL", extended_codes(Extended::Del)},
        };
        static const char* const f[] = {"F1", "F2", "F3", "F4", "F5",
                                        "F6", "F7", "F8", "F9", "F10"};
        static const char* const alt_f[] = {"ALT+F1", "ALT+F2", "ALT+F3", "ALT+F4",
                                            "ALT+F5", "ALT+F6", "ALT+F7", "ALT+F8",
                                            "ALT+F9", "ALT+F10"};
        // Each function key is 0 and then a code counted up from the first of its row, F5 being F1
        // + 4, so the ten codes of a row must follow one another without a gap.
        for (int n = 0; n < 10; ++n) {
            t.push_back({f[n], {0, static_cast<std::uint8_t>(
                                       static_cast<int>(Extended::F1) + n)}});
            t.push_back({alt_f[n], {0, static_cast<std::uint8_t>(
                                           static_cast<int>(Extended::AltF1) + n)}});
        }
        return t;
    }();
    return keys;
}

// Only `a` is raised to upper case, so `b` must be in capitals already, as the table's names are.
bool same_name(std::string_view a, const char* b) {
    std::string_view bv(b);
    if (a.size() != bv.size()) return false;
    for (std::size_t n = 0; n < a.size(); ++n) {
        if (std::toupper(static_cast<unsigned char>(a[n])) != bv[n]) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> key_codes(std::string_view name) {
    // Taken before the other forms, so "5" is the digit's character and not code 5, and a lone "#"
    // is itself.
    if (name.size() == 1) {
        unsigned char c = static_cast<unsigned char>(name[0]);
        if (c >= 32 && c < 127) return std::vector<std::uint8_t>{c};
        return std::nullopt;
    }
    if (name.size() >= 2 && name[0] == '#') {
        int value = 0;
        for (std::size_t n = 1; n < name.size(); ++n) {
            // A fourth digit is refused, which keeps value at 999 or less; "#0065" is therefore
            // turned away, while "#65" gives 65.
            if (!std::isdigit(static_cast<unsigned char>(name[n])) || n > 3) return std::nullopt;
            value = value * 10 + (name[n] - '0');
        }
        if (value > 255) return std::nullopt;
        return std::vector<std::uint8_t>{static_cast<std::uint8_t>(value)};
    }
    for (const Named& key : table()) {
        if (same_name(name, key.name)) return key.codes;
    }
    return std::nullopt;
}

}  // namespace particulas
