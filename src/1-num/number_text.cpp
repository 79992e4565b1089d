#include "1-num/number_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "1-num/exact_decimal.h"
#include "1-num/shortest_digits.h"

namespace particulas {

namespace {

constexpr int kLargestCount = 40;

char* put(char* out, const char* text) {
    const std::size_t n = std::strlen(text);
    std::memcpy(out, text, n);
    return out + n;
}

// Digits as the texts take them: d0.d1d2... x 10^exponent, zeros beyond
// the `count` held.
struct Digits {
    const std::uint8_t* digit;
    int count;
    int exponent;
};

Digits view(const DecimalDigits& d) { return {d.digit, d.count, d.exponent}; }

char* put_digits(char* out, const Digits& d, int from, int to) {
    for (int i = from; i < to; ++i) *out++ = static_cast<char>('0' + (i < d.count ? d.digit[i] : 0));
    return out;
}

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                   1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// "00" to "99", two digits at a time.
constexpr char kTwoDigits[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "4041424344454647484950515253545556575859606162636465666768697071727374757677787980"
    "81828384858687888990919293949596979899";

// The decimal digits of `whole`, no leading zero (a lone "0" for 0):
// counted first, then written from the last, two at a time.
char* put_whole(char* out, std::uint64_t whole) {
    int count = 1;
    for (std::uint64_t rest = whole; rest >= 10; rest /= 10) ++count;
    char* const end = out + count;
    char* at = end;
    for (; whole >= 100; whole /= 100) {
        at -= 2;
        std::memcpy(at, kTwoDigits + 2 * (whole % 100), 2);
    }
    if (whole >= 10) {
        std::memcpy(at - 2, kTwoDigits + 2 * whole, 2);
    } else {
        at[-1] = static_cast<char>('0' + whole);
    }
    return end;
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
char* put_plain(char* out, const Digits& d, int n) {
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

char* put_scientific(char* out, const Digits& d, int n) {
    out = put_digits(out, d, 0, 1);
    if (n > 1) {
        *out++ = '.';
        out = put_digits(out, d, 1, n);
    }
    return put_exponent(out, d.exponent);
}

}  // namespace

namespace {

// gcvt() of any value but a whole number of at most P digits.  Apart, so
// that the whole numbers, most of what the data files write, need none of
// its room.
[[gnu::noinline]] char* rounded_text(double value, int digits, char* buffer) {
    if (std::isnan(value)) {
        std::memcpy(buffer, std::signbit(value) ? "-NAN" : "+NAN", 5);
        return buffer;
    }
    if (std::isinf(value)) {
        std::memcpy(buffer, value < 0 ? "-INF" : "+INF", 5);
        return buffer;
    }
    char* out = buffer;
    if (std::signbit(value)) *out++ = '-';
    const double magnitude = std::fabs(value);  // not 0, a whole number

    // Rounded to P digits first: the form is chosen on the rounded
    // exponent (999999.5 at 6 digits is 1e+06).
    DecimalDigits d = exact_digits(magnitude, digits + 1);
    round_digits(d, digits);
    int significant = digits;  // trailing zeros go
    while (significant > 1 && d.digit[significant - 1] == 0) --significant;
    if (d.exponent >= -4 && d.exponent < digits) {
        out = put_plain(out, view(d), significant);
    } else {
        out = put_scientific(out, view(d), significant);
    }
    *out = '\0';
    return buffer;
}

}  // namespace

char* gcvt(double value, int digits, char* buffer) {
    if (digits == 0) digits = 1;
    if (digits < 0 || digits > kLargestCount) digits = kLargestCount;

    // A whole number of at most P digits is its digits: nothing to round,
    // plain form, no point.  Below 10^15 every whole number is a double, so
    // the test is exact.  (The histogram's labels and counts, the
    // measurement numbers: most of what the data files write.)  False for
    // infinities and not-a-numbers.
    const double magnitude = std::fabs(value);
    if (magnitude < kPowersOfTen[std::min(digits, 15)]) {
        const auto whole = static_cast<std::uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) {
            char* out = buffer;
            if (std::signbit(value)) *out++ = '-';
            out = put_whole(out, whole);
            *out = '\0';
            return buffer;
        }
    }
    return rounded_text(value, digits, buffer);
}

std::string gcvt_text(double value, int digits) {
    char text[text_capacity(40)];  // gcvt writes 40 digits at most
    return gcvt(value, digits, text);
}

namespace {

// How many digits a whole number that is a double or a float has, and
// all of them.
int whole_length(double magnitude) {
    if (magnitude >= 0x1p64) return exact_digits(magnitude, 0).count;
    int length = 1;
    for (auto whole = static_cast<std::uint64_t>(magnitude); whole >= 10; whole /= 10) ++length;
    return length;
}

char* put_whole_value(char* out, double magnitude) {
    if (magnitude < 0x1p64) return put_whole(out, static_cast<std::uint64_t>(magnitude));
    const DecimalDigits all = exact_digits(magnitude, 0);
    return put_digits(out, view(all), 0, all.count);
}

template <typename Floating>
char* shortest_text(Floating value, char* buffer) {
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

    const ShortDecimal found = shortest_decimal(magnitude);
    std::uint8_t digit[20];
    std::uint64_t rest = found.digits;
    for (int i = found.count - 1; i >= 0; --i, rest /= 10) digit[i] = static_cast<std::uint8_t>(rest % 10);
    const Digits d{digit, found.count, found.exponent};
    const int n = found.count, x = found.exponent;

    // Plain or exponent form, whichever is shorter, plain on a tie.  A whole
    // number is written plain with all its digits, not only the n
    // significant ones: the plain form nearest the value is the value.  It
    // is whole when its shortest decimal is (a whole decimal that read back
    // as a value with a fraction would be a second number of its kind).
    const bool whole = x >= n - 1;
    const int exponent_length = (x <= -100 || x >= 100) ? 5 : 4;
    const int scientific_length = n + (n > 1 ? 1 : 0) + exponent_length;
    int plain_length;
    if (whole) {
        plain_length = whole_length(magnitude);
    } else if (x >= 0) {
        plain_length = n + 1;
    } else {
        plain_length = 1 - x + n;
    }
    if (plain_length <= scientific_length) {
        out = whole ? put_whole_value(out, magnitude) : put_plain(out, d, n);
    } else {
        out = put_scientific(out, d, n);
    }
    *out = '\0';
    return buffer;
}

}  // namespace

char* shortest(double value, char* buffer) { return shortest_text(value, buffer); }

std::string shortest_string(double value) {
    char buffer[kShortestCapacity];
    return shortest(value, buffer);
}

char* shortest(float value, char* buffer) { return shortest_text(value, buffer); }

}  // namespace particulas
