// Our PNG files and their zlib streams, read back by the reference
// implementations: zlib inflates every stream to its input (checking the
// Adler-32 on the way), libpng decodes every picture to its pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "4-view/box_view.h"
#include "4-view/header.h"
#include "3-canvas/graphics.h"
#include "3-canvas/png_file.h"
#include "3-canvas/zlib_stream.h"
#include "2-sim/init.h"
#include "tests/support/gas_fixture.h"
#include "tests/support/libpng_read.h"

namespace particulas {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The closing null is left out, so "123456789" gives nine bytes; a text with a null inside would
// be cut there.
Bytes text_bytes(const char* text) { return Bytes(text, text + std::strlen(text)); }

TEST(Checksums, KnownValuesAndZlibsOwn) {
    // Empty input leaves each checksum at its starting value, 0 for CRC-32 and 1 for Adler-32, and
    // the null pointer must not be read.
    EXPECT_EQ(crc32(nullptr, 0), 0u);
    EXPECT_EQ(adler32(nullptr, 0), 1u);
    const Bytes check = text_bytes("123456789");
    EXPECT_EQ(crc32(check.data(), check.size()), 0xCBF43926u);
    const Bytes wikipedia = text_bytes("Wikipedia");
    // The low half can be checked by hand: the nine letters add up to 919, and with the starting 1
    // that makes 920, or 0x0398.
    EXPECT_EQ(adler32(wikipedia.data(), wikipedia.size()), 0x11E60398u);
    // Long inputs of large bytes: Adler-32's sums must be reduced in time.
    std::mt19937 random(5);
    // From the largest possible starting sums, 5552 bytes of 0xFF are the most that Adler-32 can
    // add in 32 bits before it must reduce modulo 65521. The sizes on both sides catch a block
    // that is one byte too long.
    for (std::size_t size : {std::size_t{5551}, std::size_t{5552}, std::size_t{5553}, std::size_t{1} << 20}) {
        Bytes data(size, 0xFF);
        if (size > 6000) {
            for (auto& b : data) b = static_cast<std::uint8_t>(random());
        }
        // The leading :: picks zlib's function over ours of the same name. Zlib takes the starting
        // value as its first argument: 1 here, 0 for the CRC.
        EXPECT_EQ(adler32(data.data(), data.size()), ::adler32(1, data.data(), static_cast<uInt>(size))) << size;
        EXPECT_EQ(crc32(data.data(), data.size()), ::crc32(0, data.data(), static_cast<uInt>(size))) << size;
    }
}

Bytes inflate(const Bytes& stream, std::size_t expected_size) {
    // One byte more than expected, so that a stream one byte too long shows up as a different
    // size, and an empty result still has a buffer to point to.
    Bytes out(expected_size + 1);
    uLongf size = static_cast<uLongf>(out.size());
    // uncompress takes the room in `size` and puts the length written there. On failure two marker
    // bytes come back, which equal none of the inputs tested.
    if (uncompress(out.data(), &size, stream.data(), static_cast<uLong>(stream.size())) != Z_OK) return {0xDE, 0xAD};
    out.resize(size);
    return out;
}

TEST(ZlibStream, InflatesBackToItsInput) {
    std::mt19937 random(7);
    // Successive calls draw on from the same generator, so adding or moving a call changes the
    // bytes of those after it.
    auto noise = [&](std::size_t n) {
        Bytes b(n);
        for (auto& x : b) x = static_cast<std::uint8_t>(random());
        return b;
    };
    // Appends whole units and then cuts: 36 characters for 3000 bytes make 84 copies, 3024 bytes,
    // cut to 3000. The unit must not be empty, or the loop would never end.
    auto repeat = [](const Bytes& unit, std::size_t n) {
        Bytes b;
        while (b.size() < n) b.insert(b.end(), unit.begin(), unit.end());
        b.resize(n);
        return b;
    };
    Bytes every_value(256);
    for (int i = 0; i < 256; ++i) every_value[i] = static_cast<std::uint8_t>(i);
    // Deflate can look back 32768 bytes at most. Units of noise have next to no repeats of their
    // own, so in 70000 bytes the matches worth having are a whole unit back: just within reach for
    // the first, one byte too far for the second.
    const Bytes far_unit = noise(32768), beyond_unit = noise(32769);
    struct Case {
        const char* what;
        Bytes data;
    };
    // The zeros come as 1 + 258 because the first is stored as itself and the other 258 copy it.
    // With 259 one byte is left over, too short for a match of its own, which needs three.
    const Case cases[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"two bytes", {1, 1}},
        {"three equal bytes", {9, 9, 9}},
        {"every byte value", every_value},
        {"258 zeros: the longest match", Bytes(1 + 258, 0)},
        {"259 zeros", Bytes(1 + 259, 0)},
        {"every match length", repeat(text_bytes("abcdefghijklmnopqrstuvwxyz0123456789"), 3000)},
        {"a long run", Bytes(200000, 0)},
        {"repeats 32768 bytes apart: the farthest match", repeat(far_unit, 70000)},
        {"repeats 32769 bytes apart: out of reach", repeat(beyond_unit, 70000)},
        {"noise", noise(100000)},
        {"short repeats in noise", [&] {
             Bytes b = noise(50000);
             // Copies 20 bytes onto the 20 after them, so source and target never overlap as
             // memcpy requires; i + 40 < size keeps the target inside the buffer.
             for (std::size_t i = 0; i + 40 < b.size(); i += 97) std::memcpy(&b[i + 20], &b[i], 20);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        const Bytes stream = zlib_compress(c.data.data(), c.data.size());
        EXPECT_EQ(inflate(stream, c.data.size()), c.data) << c.what;
        // Fixed codes spend at most 9 bits on a byte.
        EXPECT_LE(stream.size(), 2 + c.data.size() * 9 / 8 + 1 + 4 + 1) << c.what;
    }
    // What repeats is stored once: a run costs 13 bits a 258 bytes.
    EXPECT_LT(zlib_compress(Bytes(200000, 0).data(), 200000).size(), 200000 / 258 * 13 / 8 + 64);
    // Index 9 is the case with repeats 32768 bytes apart, so new cases belong after it. Only the
    // first unit should cost full price: 36864 bytes at 9 bits each, plus 2000 for the matches and
    // the rest.
    EXPECT_LT(zlib_compress(cases[9].data.data(), 70000).size(), 32768 * 9 / 8 + 2000);
}

// The picture as libpng decodes it: colour numbers, through the palette;
// empty unless it is `width` x `height`.
std::vector<int> decode(const Bytes& png, unsigned width = kScreenWidth, unsigned height = kScreenHeight) {
    std::vector<int> colours;
    // When the reader gives no pixels the loop does not run, and the empty result is how callers
    // see a failure.
    for (const std::uint32_t rgb : testing::libpng_rgb(png, width, height)) {
        colours.push_back(testing::palette_number(rgb));
    }
    return colours;
}

template <int W, int H>
std::vector<int> colours_of(const Canvas<W, H>& g) {
    std::vector<int> out;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) out.push_back(g.pixels[y][x]);
    }
    return out;
}

TEST(PngFile, EveryPixelReadsBackWithLibpng) {
    struct Case {
        const char* what;
        std::unique_ptr<Graphics> picture;
        std::size_t at_most;  // bytes
    };
    // A Case owns its picture and cannot be copied, so the cases are pushed one at a time rather
    // than listed in braces.
    std::vector<Case> cases;
    cases.push_back({"blank", std::make_unique<Graphics>(), 1200});

    auto screen = std::make_unique<Graphics>();
    initgraph(*screen, nullptr, nullptr, "");
    draw_header(*screen);
    auto gas = std::make_unique<Gas>();
    init_gas(*gas, 42);
    redraw_box(*screen, *gas);
    // The move leaves `screen` null, so all drawing has to be done before it.
    cases.push_back({"the header and a gas", std::move(screen), 12000});

    auto noise = std::make_unique<Graphics>();
    std::mt19937 random(3);
    for (auto& row : noise->pixels) {
        for (auto& p : row) p = static_cast<std::uint8_t>(random() % 16);
    }
    // Two pixels share a byte, so the picture is 153600 bytes, 172800 at 9 bits each; the 2000
    // leave room for the filter byte of each of the 480 rows and for the chunks.
    cases.push_back({"every colour at random", std::move(noise), 640 * 480 / 2 * 9 / 8 + 2000});

    for (const Case& c : cases) {
        const Bytes png = png_bytes(*c.picture);
        EXPECT_EQ(decode(png), colours_of(*c.picture)) << c.what;
        EXPECT_LE(png.size(), c.at_most) << c.what;
        EXPECT_EQ(png_bytes(*c.picture), png) << c.what << ": not the same bytes twice";
    }
}

// The window's picture and panel, and a canvas of odd width, whose last
// pixel of a row shares its byte with no other.
template <int W, int H>
void expect_random_canvas_reads_back(unsigned seed) {
    auto canvas = std::make_unique<Canvas<W, H>>();
    std::mt19937 random(seed);
    for (auto& row : canvas->pixels) {
        for (auto& p : row) p = static_cast<std::uint8_t>(random() % 16);
    }
    EXPECT_EQ(decode(png_bytes(*canvas), W, H), colours_of(*canvas)) << W << " x " << H;
}

TEST(PngFile, CanvasesOfOtherSizesReadBackToo) {
    expect_random_canvas_reads_back<960, 480>(1);
    // Seven pixels at two a byte take four bytes, the last one half used.
    expect_random_canvas_reads_back<7, 3>(2);
    expect_random_canvas_reads_back<1, 1>(3);
}

// One changed byte anywhere in a chunk is caught by the reader.
TEST(PngFile, EveryChunkCarriesItsChecksum) {
    Graphics g;
    g.pixels[10][10] = 15;
    Bytes png = png_bytes(g);
    // Without this, a picture that never decoded would pass the checks below.
    ASSERT_FALSE(decode(png).empty());
    // Byte 20 lies in the header chunk, where the height starts after 8 bytes of signature, 8 of
    // length and type, and 4 of width. The end chunk takes the last 12 bytes and the checksum
    // before it 4, so size - 20 falls in the data of the chunk before the end.
    for (std::size_t at : {std::size_t{20}, png.size() / 2, png.size() - 20}) {
        Bytes damaged = png;
        damaged[at] ^= 0x01;
        EXPECT_TRUE(decode(damaged).empty()) << "a flipped bit at byte " << at << " went unnoticed";
    }
}

}  // namespace
}  // namespace particulas
