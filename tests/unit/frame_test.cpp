// Frames placed and scaled into a window of any size: a whole scale gives
// each frame pixel a square of its own; any other keeps the shape, centred,
// and leaves the bars alone.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "3-canvas/frame.h"

namespace particulas {
namespace {

TEST(Frame, APlacementKeepsTheShapeAndCentresIt) {
    struct Case {
        int frame_w, frame_h, window_w, window_h;
        Placement want;
    };
    const Case cases[] = {
        {640, 480, 1280, 960, {0, 0, 1280, 960}},     // scale 2
        {960, 480, 1920, 960, {0, 0, 1920, 960}},     // the picture and a panel, scale 2
        {640, 480, 1920, 1080, {240, 0, 1440, 1080}},  // full screen: bars left and right
        {640, 480, 640, 1000, {0, 260, 640, 480}},    // bars above and below
        {640, 480, 321, 240, {0, 0, 320, 240}},       // half, the odd column left over
        {640, 480, 0, 480, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Placement p = place_frame(c.frame_w, c.frame_h, c.window_w, c.window_h);
        EXPECT_EQ(p, c.want) << c.frame_w << "x" << c.frame_h << " in " << c.window_w << "x" << c.window_h << ": "
                             << p.x << "," << p.y << " " << p.width << "x" << p.height;
    }
}

// A 3 x 2 frame of colours 0..5, in a target of 32-bit pixels that holds
// 99 where nothing is drawn.
struct Scaled {
    std::vector<std::uint32_t> pixels;
    int width;
    std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Scaled scale_into(int width, int height) {
    Frame frame{3, 2, {0, 1, 2, 3, 4, 5}};
    std::uint32_t palette[kColours];
    for (int c = 0; c < kColours; ++c) palette[c] = 100 + c;
    Scaled out{std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height, 99), width};
    scale_frame(frame, palette, reinterpret_cast<std::uint8_t*>(out.pixels.data()), width * 4,
                place_frame(3, 2, width, height));
    return out;
}

TEST(Frame, AWholeScaleGivesEachPixelASquare) {
    const Scaled s = scale_into(6, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(s.at(x, y), 100u + (y / 2) * 3 + x / 2) << x << "," << y;
    }
}

TEST(Frame, AnyOtherScaleTakesTheNearestPixelAndLeavesTheBars) {
    const Scaled s = scale_into(5, 4);  // the width decides: 5 x 3, one row of bar below
    const Placement p = place_frame(3, 2, 5, 4);
    ASSERT_EQ(p, (Placement{0, 0, 5, 3}));
    const std::uint32_t rows[3][5] = {{100, 100, 101, 101, 102}, {100, 100, 101, 101, 102}, {103, 103, 104, 104, 105}};
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) EXPECT_EQ(s.at(x, y), rows[y][x]) << x << "," << y;
    }
    for (int x = 0; x < 5; ++x) EXPECT_EQ(s.at(x, 3), 99u) << "the bar below is not drawn on";
}

}  // namespace
}  // namespace particulas
