/*
 * Converts text to integers or doubles, giving nullopt unless the entire text fits the accepted
 * form. Integers rely on from_chars alone. Reals must pass decimal_form before decimal_value runs,
 * because strtod by itself would skip leading spaces, take hexadecimal and ignore trailing
 * characters.
 */
#include "1-num/number_read.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace particulas {

std::optional<std::int64_t> read_whole(std::string_view text) {
    std::int64_t value = 0;
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(text.data(), last, value);
    // from_chars stops at the first character it can't use, so "12x" is caught by `end != last`;
    // it takes no '+', and an out-of-range value sets `error`.
    if (text.empty() || error != std::errc() || end != last) return std::nullopt;
    return value;
}

namespace {

// Only `text` is folded, so `word` must be lower case. The size test goes first to keep std::equal
// inside `word`.
bool same_word(std::string_view text, std::string_view word) {
    return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Digits with at most one point and at least one digit, then an optional
// exponent, to the end of `text`.
bool decimal_form(std::string_view text) {
    std::size_t n = 0, digits = 0;
    auto skip_digits = [&] {
        std::size_t count = 0;
        for (; n < text.size() && text[n] >= '0' && text[n] <= '9'; ++n) ++count;
        return count;
    };
    digits += skip_digits();
    if (n < text.size() && text[n] == '.') {
        ++n;
        digits += skip_digits();
    }
    // "5." and ".5" pass with one digit; "." stops here.
    if (digits == 0) return false;
    if (n < text.size() && (text[n] == 'e' || text[n] == 'E')) {
        ++n;
        if (n < text.size() && (text[n] == '+' || text[n] == '-')) ++n;
        // Refuses "1e" and "1e+", which strtod would read as 1.
        if (skip_digits() == 0) return false;
    }
    return n == text.size();
}

// strtod gives the correctly rounded double, an infinity past the largest,
// and 0 (or the nearest subnormal) below the least.
double decimal_value(std::string_view digits) { return std::strtod(std::string(digits).c_str(), nullptr); }

}  // namespace

std::optional<double> read_real(std::string_view text) {
    std::string_view magnitude = text;
    const bool negative = !text.empty() && text.front() == '-';
    // Drops one sign only, so "+-5" fails in decimal_form.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) magnitude.remove_prefix(1);
    const double sign = negative ? -1.0 : 1.0;
    if (same_word(magnitude, "inf") || same_word(magnitude, "infinity")) {
        return sign * std::numeric_limits<double>::infinity();
    }
    if (same_word(magnitude, "nan")) return std::copysign(std::numeric_limits<double>::quiet_NaN(), sign);
    if (!decimal_form(magnitude)) return std::nullopt;
    // Multiplying keeps the sign of zero: "-0" gives -0.0.
    return sign * decimal_value(magnitude);
}

std::optional<double> read_positive_real(std::string_view text) {
    if (!decimal_form(text)) return std::nullopt;
    const double value = decimal_value(text);
    // "1e999" arrives as infinity and "1e-999" as 0.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

}  // namespace particulas
