#include "measure/number_text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace particulas {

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
    if (digits < 0 || digits > 40) digits = 40;

    // std::to_chars in general format is printf's %.*g made exactly and
    // without the locale: it rounds the exact binary value, ties to even,
    // drops trailing zeros and writes at least two exponent digits.
    char* end = buffer + text_capacity(digits) - 1;
    auto result = std::to_chars(buffer, end, value, std::chars_format::general, digits);
    *result.ptr = '\0';
    return buffer;
}

}  // namespace particulas
