// gcvt over every double and every count from 0 to 40.  The text must fit
// the room that text_capacity() promises, keep to the form of the data
// files (at most P + 7 characters, digits with at most one point and no
// trailing zero after it, an exponent of two or three digits), and for a
// finite value and a count up to 17 be exactly what %.*g writes.  The
// shortest text must fit kShortestCapacity and be std::to_chars's, for the
// double and for the float its low 4 bytes make.
//
// Input: one byte for the count (modulo 41), then the double's 8 bytes,
// little-endian; missing bytes are zero.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "1-num/number_text.h"

namespace {

[[noreturn]] void fail(const char* what, double value, int count, std::string_view text) {
    std::fprintf(stderr, "gcvt(%a, %d) gave \"%.*s\": %s\n", value, count, static_cast<int>(text.size()),
                 text.data(), what);
    std::abort();
}

// -?D+(.D*[1-9])?(e[+-]DDD?)?
bool well_formed(std::string_view t) {
    std::size_t n = 0;
    auto digits = [&] {
        const std::size_t from = n;
        while (n < t.size() && t[n] >= '0' && t[n] <= '9') ++n;
        return n - from;
    };
    if (n < t.size() && t[n] == '-') ++n;
    if (digits() == 0) return false;
    if (n < t.size() && t[n] == '.') {
        ++n;
        if (digits() == 0 || t[n - 1] == '0') return false;
    }
    if (n < t.size() && t[n] == 'e') {
        ++n;
        if (n == t.size() || (t[n] != '+' && t[n] != '-')) return false;
        ++n;
        const std::size_t exponent = digits();
        if (exponent < 2 || exponent > 3) return false;
    }
    return n == t.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const int count = data[0] % 41;
    std::uint8_t bytes[sizeof(double)] = {};
    std::memcpy(bytes, data + 1, std::min(size - 1, sizeof bytes));
    double value = 0;
    std::memcpy(&value, bytes, sizeof value);

    // Exactly the room the header asks for, on the heap, so that one byte
    // more is an AddressSanitizer report.
    const std::size_t room = static_cast<std::size_t>(particulas::text_capacity(count));
    auto buffer = std::make_unique<char[]>(room);
    std::memset(buffer.get(), 'X', room);
    if (particulas::gcvt(value, count, buffer.get()) != buffer.get()) fail("not the buffer", value, count, "");
    {
        auto exact_room = std::make_unique<char[]>(particulas::kShortestCapacity);
        const std::string_view text(particulas::shortest(value, exact_room.get()));
        char expected[64];
        const auto end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        if (text != std::string_view(expected, end - expected)) {
            fail(("shortest: to_chars gives " + std::string(expected, end)).c_str(), value, count, text);
        }
        // The double's low 4 bytes as a float, read back as a float.
        float single;
        std::uint32_t low;
        std::memcpy(&low, &value, sizeof low);
        std::memcpy(&single, &low, sizeof single);
        const std::string_view float_text(particulas::shortest(single, exact_room.get()));
        const auto float_end = std::to_chars(expected, expected + sizeof expected, single).ptr;
        if (float_text != std::string_view(expected, float_end - expected)) {
            fail(("shortest of the float: to_chars gives " + std::string(expected, float_end)).c_str(), single,
                 count, float_text);
        }
    }
    const void* zero = std::memchr(buffer.get(), '\0', room);
    if (zero == nullptr) fail("no terminating zero", value, count, std::string_view(buffer.get(), room));
    const std::string_view text(buffer.get(), static_cast<const char*>(zero) - buffer.get());

    if (std::isnan(value)) {
        if (text != (std::signbit(value) ? "-NAN" : "+NAN")) fail("not the not-a-number text", value, count, text);
        return 0;
    }
    if (std::isinf(value)) {
        if (text != (value < 0 ? "-INF" : "+INF")) fail("not the infinity text", value, count, text);
        return 0;
    }
    const int digits = count == 0 ? 1 : count;
    if (text.size() > static_cast<std::size_t>(digits) + 7) fail("longer than P + 7", value, count, text);
    if (!well_formed(text)) fail("not a number of the data files", value, count, text);
    if (digits <= 17) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", digits, value);
        if (text != expected) fail(("%.*g gives " + std::string(expected)).c_str(), value, count, text);
    }
    return 0;
}
