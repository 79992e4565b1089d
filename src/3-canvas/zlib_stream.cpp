#include "3-canvas/zlib_stream.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace particulas {

namespace {

constexpr int kWindow = 32768;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 258;
constexpr int kMaxChain = 128;  // candidates tried per position
constexpr int kHashBits = 15;

// Bits go out least significant first; Huffman codes are sent from their
// most significant bit, so they are reversed on the way in.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : out_(out) {}

    void bits(std::uint32_t value, int count) {
        buffer_ |= static_cast<std::uint64_t>(value) << filled_;
        filled_ += count;
        while (filled_ >= 8) {
            out_.push_back(static_cast<std::uint8_t>(buffer_));
            buffer_ >>= 8;
            filled_ -= 8;
        }
    }

    void code(std::uint32_t code, int length) {
        std::uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) reversed |= ((code >> i) & 1u) << (length - 1 - i);
        bits(reversed, length);
    }

    void flush() {
        if (filled_ > 0) bits(0, 8 - filled_);
    }

private:
    std::vector<std::uint8_t>& out_;
    std::uint64_t buffer_ = 0;
    int filled_ = 0;
};

// The fixed literal/length code of RFC 1951, 3.2.6.
void literal_or_length(BitWriter& w, int symbol) {
    if (symbol < 144) {
        w.code(0x30 + symbol, 8);
    } else if (symbol < 256) {
        w.code(0x190 + symbol - 144, 9);
    } else if (symbol < 280) {
        w.code(symbol - 256, 7);
    } else {
        w.code(0xC0 + symbol - 280, 8);
    }
}

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                               33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// The last code whose base is at most `value`.
template <std::size_t N>
int code_for(const std::array<int, N>& base, int value) {
    return static_cast<int>(std::upper_bound(base.begin(), base.end(), value) - base.begin()) - 1;
}

void match(BitWriter& w, int length, int distance) {
    const int l = code_for(kLengthBase, length);
    literal_or_length(w, 257 + l);
    w.bits(static_cast<std::uint32_t>(length - kLengthBase[l]), kLengthExtra[l]);
    const int d = code_for(kDistanceBase, distance);
    w.code(static_cast<std::uint32_t>(d), 5);
    w.bits(static_cast<std::uint32_t>(distance - kDistanceBase[d]), kDistanceExtra[d]);
}

// How many of the first `limit` bytes at `a` and `b` agree, eight at a
// time.  Little-endian words: the first byte that differs is the lowest
// set byte of their difference.
std::size_t agreeing(const std::uint8_t* a, const std::uint8_t* b, std::size_t limit) {
    static_assert(std::endian::native == std::endian::little, "the first differing byte is found from the low end");
    std::size_t n = 0;
    for (; n + 8 <= limit; n += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a + n, sizeof x);
        std::memcpy(&y, b + n, sizeof y);
        if (x != y) return n + static_cast<std::size_t>(std::countr_zero(x ^ y) / 8);
    }
    while (n < limit && a[n] == b[n]) ++n;
    return n;
}

std::uint32_t hash3(const std::uint8_t* p) {
    const std::uint32_t v = (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    return (v * 2654435761u) >> (32 - kHashBits);
}

void put_big_endian(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

std::uint32_t adler32(const std::uint8_t* data, std::size_t size) {
    constexpr std::uint32_t kModulus = 65521;
    std::uint32_t a = 1, b = 0;
    // 5552 bytes is the most that can be summed before b could pass 2^32.
    while (size > 0) {
        const std::size_t block = std::min<std::size_t>(size, 5552);
        for (std::size_t i = 0; i < block; ++i) {
            a += data[i];
            b += a;
        }
        a %= kModulus;
        b %= kModulus;
        data += block;
        size -= block;
    }
    return (b << 16) | a;
}

std::vector<std::uint8_t> zlib_compress(const std::uint8_t* data, std::size_t size) {
    std::vector<std::uint8_t> out = {0x78, 0x01};  // deflate, 32 KiB window, no dictionary
    BitWriter w(out);
    w.bits(1, 1);  // the last block
    w.bits(1, 2);  // fixed Huffman codes

    // head: the latest position of each hash; chain: the position before
    // with the same hash, for the positions of the window.
    std::vector<std::int32_t> head(std::size_t{1} << kHashBits, -1);
    std::vector<std::int32_t> chain(kWindow, -1);
    auto insert = [&](std::size_t at) {
        if (at + kMinMatch > size) return;
        const std::uint32_t h = hash3(data + at);
        chain[at % kWindow] = head[h];
        head[h] = static_cast<std::int32_t>(at);
    };

    std::size_t at = 0;
    while (at < size) {
        int best_length = 0, best_distance = 0;
        if (at + kMinMatch <= size) {
            const std::size_t limit = std::min<std::size_t>(kMaxMatch, size - at);
            std::int32_t candidate = head[hash3(data + at)];
            for (int tries = 0; candidate >= 0 && tries < kMaxChain; ++tries) {
                const std::size_t from = static_cast<std::size_t>(candidate);
                if (at - from > kWindow) break;
                // Only a candidate that agrees at the byte where the best
                // so far ends can be longer.
                const auto best = static_cast<std::size_t>(best_length);
                const std::size_t length =
                    best < limit && data[from + best] != data[at + best] ? 0 : agreeing(data + from, data + at, limit);
                if (static_cast<int>(length) > best_length) {
                    best_length = static_cast<int>(length);
                    best_distance = static_cast<int>(at - from);
                    if (length == limit) break;
                }
                const std::int32_t next = chain[from % kWindow];
                if (next >= candidate) break;  // the slot was reused: the chain ends here
                candidate = next;
            }
        }
        if (best_length >= kMinMatch) {
            match(w, best_length, best_distance);
            for (int i = 0; i < best_length; ++i) insert(at + i);
            at += static_cast<std::size_t>(best_length);
        } else {
            literal_or_length(w, data[at]);
            insert(at);
            ++at;
        }
    }
    literal_or_length(w, 256);  // end of block
    w.flush();
    put_big_endian(out, adler32(data, size));
    return out;
}

}  // namespace particulas
