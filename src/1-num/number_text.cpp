#include "1-num/number_text.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <type_traits>

#include "1-num/exact_decimal.h"

namespace particulas {

namespace {

constexpr int kLargestCount = 40;

char* put(char* out, const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

char* put_digits(char* out, const DecimalDigits& d, int from, int to) {
    for (int i = from; i < to; ++i) *out++ = static_cast<char>('0' + (i < d.count ? d.digit[i] : 0));
    return out;
}

char* put_zeros(char* out, int count) {
    for (int i = 0; i < count; ++i) *out++ = '0';
    return out;
}

// "e", the sign, and at least two digits.
char* put_exponent(char* out, int exponent) {
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) *out++ = static_cast<char>('0' + magnitude / 100);
    *out++ = static_cast<char>('0' + magnitude / 10 % 10);
    *out++ = static_cast<char>('0' + magnitude % 10);
    return out;
}

// d0.d1...d(n-1) x 10^X, the n digits significant.
char* put_plain(char* out, const DecimalDigits& d, int n) {
    const int x = d.exponent;
    if (x < 0) {
        out = put(out, "0.");
        out = put_zeros(out, -x - 1);
        return put_digits(out, d, 0, n);
    }
    out = put_digits(out, d, 0, x + 1);
    if (n > x + 1) {
        *out++ = '.';
        out = put_digits(out, d, x + 1, n);
    }
    return out;
}

char* put_scientific(char* out, const DecimalDigits& d, int n) {
    out = put_digits(out, d, 0, 1);
    if (n > 1) {
        *out++ = '.';
        out = put_digits(out, d, 1, n);
    }
    return put_exponent(out, d.exponent);
}

}  // namespace

char* gcvt(double value, int digits, char* buffer) {
    if (std::isnan(value)) {
        std::memcpy(buffer, std::signbit(value) ? "-NAN" : "+NAN", 5);
        return buffer;
    }
    if (std::isinf(value)) {
        std::memcpy(buffer, value < 0 ? "-INF" : "+INF", 5);
        return buffer;
    }
    if (digits == 0) digits = 1;
    if (digits < 0 || digits > kLargestCount) digits = kLargestCount;

    char* out = buffer;
    if (std::signbit(value)) *out++ = '-';
    const double magnitude = std::fabs(value);
    if (magnitude == 0) {
        *out++ = '0';
        *out = '\0';
        return buffer;
    }

    // Rounded to P digits first: the form is chosen on the rounded
    // exponent (999999.5 at 6 digits is 1e+06).
    DecimalDigits d = exact_digits(magnitude, digits + 1);
    round_digits(d, digits);
    int significant = digits;  // trailing zeros go
    while (significant > 1 && d.digit[significant - 1] == 0) --significant;
    if (d.exponent >= -4 && d.exponent < digits) {
        out = put_plain(out, d, significant);
    } else {
        out = put_scientific(out, d, significant);
    }
    *out = '\0';
    return buffer;
}

std::string gcvt_text(double value, int digits) {
    char text[text_capacity(40)];  // gcvt writes 40 digits at most
    return gcvt(value, digits, text);
}

namespace {

// The n-digit decimal nearest `magnitude` that reads back as it, if one
// does, in `found`: of the two n-digit decimals beside the value, the
// nearest first, then the other.
template <typename Floating>
bool reads_back_in(const DecimalDigits& exact, int n, Floating magnitude, DecimalDigits& found) {
    DecimalDigits nearest = exact;
    round_digits(nearest, n);
    DecimalDigits toward_zero = exact;
    toward_zero.count = n < exact.count ? n : exact.count;
    round_digits(toward_zero, n);  // nothing beyond: no rounding, just padding
    bool truncated = exact.more;
    for (int i = n; i < exact.count && !truncated; ++i) truncated = exact.digit[i] != 0;
    DecimalDigits away = toward_zero;
    if (truncated) add_unit(away, n);  // one unit of the n-th digit up
    const DecimalDigits& other =
        std::memcmp(nearest.digit, toward_zero.digit, n) == 0 && nearest.exponent == toward_zero.exponent
            ? away
            : toward_zero;
    for (const DecimalDigits* c : {static_cast<const DecimalDigits*>(&nearest), &other}) {
        std::uint64_t whole = 0;
        for (int i = 0; i < n; ++i) whole = whole * 10 + c->digit[i];
        if (reads_back_as(whole, n, c->exponent, magnitude)) {
            found = *c;
            return true;
        }
    }
    return false;
}

// The n digits of `found` in the shorter of the plain and the exponent
// form; a whole number in plain form is all the digits of the value
// itself (`exact`), the plain form nearest it.
char* put_shortest(char* out, const DecimalDigits& exact, const DecimalDigits& found, int n) {
    const int x = found.exponent;
    const int exponent_length = (x <= -100 || x >= 100) ? 5 : 4;
    const int scientific_length = n + (n > 1 ? 1 : 0) + exponent_length;
    const int plain_length = x >= n - 1 ? exact.count : x >= 0 ? n + 1 : 1 - x + n;
    if (plain_length > scientific_length) return put_scientific(out, found, n);
    return x >= n - 1 ? put_digits(out, exact, 0, exact.count) : put_plain(out, found, n);
}

// A double or a float: the fewest digits that always read back (17 or 9)
// are the only difference, and the interval that reads back as it.
template <typename Floating>
char* shortest_text(Floating value, char* buffer) {
    constexpr int kEnough = std::is_same_v<Floating, float> ? 9 : 17;
    char* out = buffer;
    if (std::signbit(value)) *out++ = '-';
    if (std::isnan(value) || std::isinf(value)) {
        std::strcpy(out, std::isnan(value) ? "nan" : "inf");
        return buffer;
    }
    const Floating magnitude = std::fabs(value);
    if (magnitude == 0) {
        std::strcpy(out, "0");
        return buffer;
    }

    // The fewest digits n (kEnough always do) for which a text of n digits
    // reads back; if any does, one of the two n-digit decimals beside the
    // value does, since the interval that reads back is whole.  If n digits
    // do, so do n + 1, so n is found by halving.
    const DecimalDigits exact = exact_digits(magnitude, kEnough + 1);
    DecimalDigits found;
    int low = 1, high = kEnough;
    while (low < high) {
        const int n = (low + high) / 2;
        if (reads_back_in(exact, n, magnitude, found)) {
            high = n;
        } else {
            low = n + 1;
        }
    }
    reads_back_in(exact, low, magnitude, found);
    int n = low;
    while (n > 1 && found.digit[n - 1] == 0) --n;  // "1e+22", not "1.0e+22"
    out = put_shortest(out, exact, found, n);
    *out = '\0';
    return buffer;
}

}  // namespace

char* shortest(double value, char* buffer) { return shortest_text(value, buffer); }

char* shortest(float value, char* buffer) { return shortest_text(value, buffer); }

}  // namespace particulas
