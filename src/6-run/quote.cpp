/*
 * Walks the text a character at a time, copying what may be shown and escaping the rest; bare()
 * strips the quotes from that result and file_in_folder() puts a folder before it.
 */
#include "6-run/quote.h"

namespace particulas {

namespace {

// Length of the UTF-8 character at the start of `text`, or 0 when it is no
// valid one: a stray byte, an overlong form, a surrogate, past U+10FFFF.
std::size_t utf8_length(std::string_view text) {
    const auto byte = [&](std::size_t n) { return static_cast<unsigned char>(text[n]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    // A character cut off by the end of the text is refused before byte(n) could read past it.
    if (text.size() < length) return 0;
    for (std::size_t n = 1; n < length; ++n) {
        if ((byte(n) & 0xC0) != 0x80) return 0;
        code = (code << 6) | (byte(n) & 0x3F);
    }
    // Indexed by length, the least code that needs that many bytes: E0 80 80 gives 0, below 0x800,
    // and is refused.
    const char32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < smallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string quote_argument(std::string_view text) {
    static const char hex[] = "0123456789abcdef";
    std::string shown = "'";
    for (std::size_t n = 0; n < text.size();) {
        const auto c = static_cast<unsigned char>(text[n]);
        const std::size_t length = c < 0x80 ? 1 : utf8_length(text.substr(n));
        // C1 controls (U+0080 to U+009F) act on a terminal as C0 ones do.
        const bool c1 = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[n + 1]) < 0xA0;
        if (c == '\\') {
            shown += "\\\\";
        } else if (length == 1 && c >= 0x20 && c != 0x7F) {
            shown += static_cast<char>(c);
        } else if (length > 1 && !c1) {
            shown.append(text.substr(n, length));
            n += length;
            continue;
        } else {
            // Only this one byte is consumed, so the next is judged afresh: C2 85 comes out as
            // \xc2\x85, the 85 being a stray byte by then.
            shown += "\\x";
            shown += hex[c >> 4];
            shown += hex[c & 0xF];
        }
        ++n;
    }
    return shown + "'";
}

std::string bare(const std::string& name) {
    const std::string quoted = quote_argument(name);
    return quoted.substr(1, quoted.size() - 2);
}

std::string file_in_folder(const std::string& folder, const std::string& name) {
    // An empty name counts as relative, which also keeps name[0] from being read, and gives the
    // folder alone.
    const bool relative = name.empty() || name[0] != '/';
    return (relative ? folder : std::string()) + bare(name);
}

}  // namespace particulas
