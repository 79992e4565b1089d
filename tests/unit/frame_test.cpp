// Frames placed and scaled into a window of any size: at the largest whole
// scale that fits, each frame pixel a square of its own, centred, the bars
// left alone; in a window too small for scale 1, smoothly scaled down.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "3-canvas/frame.h"

namespace particulas {
namespace {

// The picture and the panel beside it, and the picture alone (panel hidden).
constexpr int kWide = 960, kPicture = 640, kTall = 480;

TEST(Frame, APlacementTakesTheLargestWholeScaleThatFitsAndCentresIt) {
    struct Case {
        const char* what;
        int frame_w, frame_h, window_w, window_h;
        Placement want;
    };
    // A window's size, or a display's usable area where the window opens
    // (the window then takes the placement's size).
    const Case cases[] = {
        {"1366 x 768 laptop: 1920 x 960 does not fit", kWide, kTall, 1366, 768, {203, 144, 960, 480}},
        {"1366 x 768, panel hidden: 1280 x 960 does not fit either", kPicture, kTall, 1366, 768, {363, 144, 640, 480}},
        {"1366 x 768 under a 32-pixel panel", kWide, kTall, 1366, 736, {203, 128, 960, 480}},
        {"1920 x 1080 full screen", kWide, kTall, 1920, 1080, {0, 60, 1920, 960}},
        {"1920 x 1080 under a task bar", kWide, kTall, 1920, 1040, {0, 40, 1920, 960}},
        {"1920 x 1080, panel hidden", kPicture, kTall, 1920, 1080, {320, 60, 1280, 960}},
        {"a pixel short of scale 2", kWide, kTall, 1919, 1080, {479, 300, 960, 480}},
        {"2560 x 1440", kWide, kTall, 2560, 1440, {320, 240, 1920, 960}},
        {"2560 x 1440, panel hidden: scale 3 exactly", kPicture, kTall, 2560, 1440, {320, 0, 1920, 1440}},
        {"4K full screen", kWide, kTall, 3840, 2160, {0, 120, 3840, 1920}},
        {"4K, panel hidden", kPicture, kTall, 3840, 2160, {640, 120, 2560, 1920}},
        {"resized to 1.42 times: still scale 1", kWide, kTall, 1363, 682, {201, 101, 960, 480}},
        {"resized to 1.6 times", kWide, kTall, 1536, 768, {288, 144, 960, 480}},
        {"exactly scale 1", kWide, kTall, 960, 480, {0, 0, 960, 480}},
        // Below scale 1 the shape is kept, as large as it fits.
        {"too narrow: the width decides", kWide, kTall, 600, 400, {0, 50, 600, 300}},
        {"too low: the height decides", kWide, kTall, 900, 300, {150, 0, 600, 300}},
        {"half, the odd column left over", kPicture, kTall, 321, 240, {0, 0, 320, 240}},
        {"800 x 600 display: narrower than the frame", kWide, kTall, 800, 600, {0, 100, 800, 400}},
        {"no window", kPicture, kTall, 0, 480, {0, 0, 0, 0}},
        {"no frame", 0, kTall, 640, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Placement p = place_frame(c.frame_w, c.frame_h, c.window_w, c.window_h);
        EXPECT_EQ(p, c.want) << c.what << ": " << c.frame_w << "x" << c.frame_h << " in " << c.window_w << "x"
                             << c.window_h << " gives " << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
}

// A target of 32-bit pixels that holds 99 where nothing is drawn.
struct Target {
    int width, height;
    std::vector<std::uint32_t> pixels;
    Target(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 99) {}
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    std::uint8_t* bytes() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }
};

// Draws `frame` into `target` where place_frame puts it.
Placement scale_into(const Frame& frame, const std::uint32_t (&palette)[kColours], Target& target) {
    const Placement p = place_frame(frame.width, frame.height, target.width, target.height);
    scale_frame(frame, palette, target.bytes(), target.width * 4, p);
    return p;
}

bool inside(const Placement& p, int x, int y) {
    return x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
}

TEST(Frame, AWholeScaleGivesEachPixelASquareAndLeavesTheBars) {
    const Frame frame{3, 2, {0, 1, 2, 3, 4, 5}};
    std::uint32_t palette[kColours];
    for (int c = 0; c < kColours; ++c) palette[c] = 100 + c;
    Target t(8, 5);  // scale 2 (6 x 4) at (1, 0): a column left and right, a row below
    const Placement p = scale_into(frame, palette, t);
    ASSERT_EQ(p, (Placement{1, 0, 6, 4}));
    for (int y = 0; y < t.height; ++y) {
        for (int x = 0; x < t.width; ++x) {
            const std::uint32_t want = inside(p, x, y) ? 100u + (y / 2) * 3 + (x - 1) / 2 : 99u;
            EXPECT_EQ(t.at(x, y), want) << x << "," << y;
        }
    }
}

// Below scale 1 each byte of the palette's pixels is averaged apart over
// the area a target pixel covers, rounded to the nearest.
TEST(Frame, BelowScaleOneEachByteIsTheMeanOfTheAreaCovered) {
    // One pixel in four lit, in each 2 x 2 square: a quarter of each byte.
    const Frame frame{4, 2, {1, 0, 0, 2, 0, 0, 0, 0}};
    std::uint32_t palette[kColours] = {};
    palette[1] = 0x10203040;
    palette[2] = 0xFFFFFFFF;
    Target t(2, 1);
    ASSERT_EQ(scale_into(frame, palette, t), (Placement{0, 0, 2, 1}));
    EXPECT_EQ(t.at(0, 0), 0x04080C10u);
    EXPECT_EQ(t.at(1, 0), 0x40404040u) << "255 / 4 rounds to 64";
}

// A frame of one colour stays that colour, to the byte, at any size below
// scale 1 (the weights of every target pixel add up exactly), and nothing
// outside the placement is drawn on.
TEST(Frame, BelowScaleOneAUniformFrameStaysItsColourInsideThePlacement) {
    const Frame frame{kWide, kTall, std::vector<std::uint8_t>(static_cast<std::size_t>(kWide) * kTall, 7)};
    std::uint32_t palette[kColours] = {};
    palette[7] = 0xFFAAAAAA;
    for (const auto& [w, h] : {std::pair{600, 400}, {959, 480}, {481, 479}, {700, 350}, {97, 31}}) {
        Target t(w, h);
        const Placement p = scale_into(frame, palette, t);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(t.at(x, y), inside(p, x, y) ? 0xFFAAAAAAu : 99u) << w << "x" << h << " at " << x << "," << y;
            }
        }
    }
}

// The box's walls, the graphs' frames and the letters' strokes are lines
// one pixel wide.  Taking the nearest pixel below scale 1 drops whole
// columns and rows, and such a line with them (at 600 pixels wide, column
// 98 of 960 falls between target columns 61 and 62).  Averaged, the line
// stays at every size down to a half: one or two target pixels share it,
// and its brightness summed across them is what it covers of the target,
// 255 x (target width / frame width), within 1.5 steps each (its weight is
// held in 256ths of a pixel, at most one step of 255 off, and the mean is
// rounded to a step).
TEST(Frame, BelowScaleOneAOnePixelLineNeverVanishes) {
    Frame frame{kWide, kTall, std::vector<std::uint8_t>(static_cast<std::size_t>(kWide) * kTall, 0)};
    const int column = 98, row = 100;
    for (int y = 0; y < kTall; ++y) frame.pixels[static_cast<std::size_t>(y) * kWide + column] = 15;
    for (int x = 0; x < kWide; ++x) frame.pixels[static_cast<std::size_t>(row) * kWide + x] = 15;
    std::uint32_t palette[kColours] = {};
    palette[15] = 0xFF;  // the line's brightness in the lowest byte
    // The line's brightness summed along `count` target pixels from `first`, `step` apart.
    const auto across = [](const Target& t, int first, int step, int count, int* touched) {
        int sum = 0;
        *touched = 0;
        for (int n = 0; n < count; ++n) {
            const std::uint32_t v = t.pixels[static_cast<std::size_t>(first + n * step)];
            sum += static_cast<int>(v);
            *touched += v != 0 ? 1 : 0;
        }
        return sum;
    };
    for (int h = kTall - 1; h >= kTall / 2; h -= 3) {
        const int w = 2 * h;
        Target t(w, h);
        ASSERT_EQ(scale_into(frame, palette, t), (Placement{0, 0, w, h}));
        int touched = 0;
        // Along a row and down a column far from the other line.
        const int sum_row = across(t, h * 3 / 4 * w, 1, w, &touched);
        EXPECT_TRUE(touched == 1 || touched == 2) << "the vertical line in " << touched << " pixels at " << w << "x" << h;
        EXPECT_NEAR(sum_row, 255.0 * w / kWide, 3.0) << w << "x" << h;
        const int sum_column = across(t, w * 3 / 4, w, h, &touched);
        EXPECT_TRUE(touched == 1 || touched == 2) << "the horizontal line in " << touched << " pixels at " << w << "x" << h;
        EXPECT_NEAR(sum_column, 255.0 * h / kTall, 3.0) << w << "x" << h;
    }
}

}  // namespace
}  // namespace particulas
