/*
 * Checks the drawing calls by the pixels they leave in a screen of colour numbers, then the font,
 * the palette and the PNG written from the screen. Most tests draw on a freshly started screen and
 * compare either a small region with a drawing in text or the whole set of lit pixels with the
 * expected one. The second way also catches strays, which a region alone would miss. The PNG is
 * read back through libpng, so writer and reader do not share code.
 */
#include "3-canvas/graphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/unit/picture_match.h"
#include "3-canvas/font8x8.h"
#include "5-os/png_write.h"
#include "tests/support/libpng_read.h"

namespace particulas {
namespace {

using testing::region_matches;

using testing::Pixel;
using testing::pixels_where;

// Gives each test a screen of its own, already started, so no setting or pixel carries over from
// one test to the next.
class GraphicsTest : public ::testing::Test {
protected:
    void SetUp() override { initgraph(screen, nullptr, nullptr, ""); }

    // Pixels are (x, y) pairs here, while screen.pixels is indexed [y][x]. A pixel painted in
    // colour 0 does not count as lit, so tests of the background look at the array itself.
    std::set<Pixel> lit() const {
        return pixels_where(screen, [](int colour) { return colour != 0; });
    }

    // Must stay declared before the reference below, which is bound to what it points to; members
    // are initialised in the order of declaration.
    std::unique_ptr<Graphics> owned_screen_ = std::make_unique<Graphics>();
    Graphics& screen = *owned_screen_;
};

// The screen is first spoilt at two opposite corners and in its colour and fill, so that a default
// which initgraph failed to restore would show.
TEST_F(GraphicsTest, InitgraphClearsTheScreenAndRestoresEveryDefault) {
    screen.pixels[0][0] = 7;
    screen.pixels[479][639] = 7;
    setcolor(screen, 3);
    setfillstyle(screen, kEmptyFill, 5);
    // Both values are written back through the pointers: 0 becomes 9, and 77 is overwritten with
    // 2.
    int driver = 0, mode = 77;
    initgraph(screen, &driver, &mode, "");

    EXPECT_EQ(driver, 9);
    EXPECT_EQ(mode, 2);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(screen.colour, 15);
    EXPECT_EQ(screen.background, 0);
    // Solid fill in the highest colour, as a bar straight after start shows.
    bar(screen, 10, 10, 11, 11);
    EXPECT_EQ(screen.pixels[10][10], 15);
    EXPECT_EQ(getmaxx(screen), 639);
    EXPECT_EQ(getmaxy(screen), 479);
}

TEST_F(GraphicsTest, ClosegraphLeavesABlankScreen) {
    // Corners are inclusive, so this lights every pixel; otherwise the blank screen afterwards
    // would prove little.
    bar(screen, 0, 0, 639, 479);
    closegraph(screen);
    EXPECT_TRUE(lit().empty());
}

TEST_F(GraphicsTest, ColoursAreTakenModuloSixteen) {
    // 30 modulo 16 is 14, for the drawing colour and for the palette lookup alike.
    setcolor(screen, 16 + 14);
    line(screen, 0, 0, 0, 0);
    EXPECT_EQ(screen.pixels[0][0], 14);
    EXPECT_EQ(palette_rgb(16 + 14), palette_rgb(14));
}

TEST(Palette, IsTheStandardVgaPalette) {
    // Written as 0xRRGGBB. Colour 6 breaks the pattern of its neighbours: its green is halved to
    // 55, which makes brown and not dark yellow.
    const std::uint32_t vga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                   0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                   0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
    for (int c = 0; c < 16; ++c) EXPECT_EQ(palette_rgb(c), vga[c]) << "colour " << c;
}

struct LineCase {
    const char* name;
    int x1, y1, x2, y2;
    // Rows run from the top down, and "#" marks a lit pixel.
    std::vector<std::string> drawing;  // from pixel (0, 0)
    // GoogleTest finds this by its name and prints the case's name in place of its raw bytes.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

class LineTest : public GraphicsTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(LineTest, LightsThePixelsNearestTheLineWithBothEnds) {
    const LineCase& c = GetParam();
    line(screen, c.x1, c.y1, c.x2, c.y2);
    EXPECT_TRUE(region_matches(screen, 0, 0, c.drawing, std::string("line_") + c.name));
    // Nothing outside the drawing either.
    std::size_t in_drawing = 0;
    for (const auto& row : c.drawing) in_drawing += static_cast<std::size_t>(std::count(row.begin(), row.end(), '#'));
    // The region already matches, so an equal count leaves no room for a lit pixel outside it.
    EXPECT_EQ(lit().size(), in_drawing);
}

// In "shallow" y is x / 3 rounded: columns 0 and 1 stay on row 0, 2 to 4 take row 1, and 5 and 6
// take row 2. In "steep" row 2 falls on x = 0.5, and the tie goes to column 1. The names become
// parts of test names, so they must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Shapes, LineTest,
    ::testing::Values(
        LineCase{"point", 2, 1, 2, 1, {"....", "..#."}},
        LineCase{"rightwards", 1, 0, 5, 0, {".#####"}},
        LineCase{"leftwards", 5, 0, 1, 0, {".#####"}},
        LineCase{"upwards", 0, 4, 0, 1, {".", "#", "#", "#", "#"}},
        LineCase{"diagonal", 3, 3, 0, 0, {"#...", ".#..", "..#.", "...#"}},
        LineCase{"shallow", 0, 0, 6, 2, {"##.....", "..###..", ".....##"}},
        LineCase{"steep", 0, 0, 1, 4, {"#.", "#.", ".#", ".#", ".#"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The second line spans more than an int can hold: INT_MAX - INT_MIN overflows, so the slope and
// the clipping need wider arithmetic.
TEST_F(GraphicsTest, LinesReachingFarOffTheScreenKeepTheirOnScreenPixels) {
    line(screen, -1000000, 7, 1000000, 7);
    line(screen, INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // the screen's diagonal
    std::set<Pixel> want;
    for (int x = 0; x < kScreenWidth; ++x) want.insert({x, 7});
    // The screen is wider than high, so the diagonal leaves it at the bottom, after (479, 479).
    for (int i = 0; i < kScreenHeight; ++i) want.insert({i, i});
    EXPECT_EQ(lit(), want);
}

TEST_F(GraphicsTest, ALineEnteringFromOffTheScreenKeepsItsCourse) {
    // The same line drawn whole, 100 pixels further in, shows what the
    // part on the screen must be.
    for (const auto& [x1, y1, x2, y2] : {std::array{-37, -11, 60, 20}, std::array{-5, -90, 17, 40},
                                         std::array{60, 20, -37, -11}}) {
        initgraph(screen, nullptr, nullptr, "");
        // Moved by 100, the line from (-37, -11) to (60, 20) runs from (63, 89) to (160, 120),
        // wholly on the screen.
        line(screen, x1 + 100, y1 + 100, x2 + 100, y2 + 100);
        std::set<Pixel> want;
        for (const auto& [x, y] : lit()) {
            // What lies left of or above 100 belongs to the part that is off the screen in the
            // second drawing.
            if (x >= 100 && y >= 100) want.insert({x - 100, y - 100});
        }
        initgraph(screen, nullptr, nullptr, "");
        line(screen, x1, y1, x2, y2);
        // Without this, two empty sets would agree and the case would prove nothing.
        EXPECT_FALSE(want.empty());
        EXPECT_EQ(lit(), want) << "(" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
    }
}

TEST_F(GraphicsTest, RectangleDrawsTheOutlineAndLeavesTheInside) {
    setfillstyle(screen, kSolidFill, 9);
    // A ground in another colour, one pixel larger on each side, shows both a filled inside and a
    // stroke that strays outwards.
    bar(screen, 0, 0, 6, 4);
    setcolor(screen, 15);
    rectangle(screen, 1, 1, 5, 3);
    for (int y = 0; y <= 4; ++y) {
        for (int x = 0; x <= 6; ++x) {
            const bool edge = (y == 1 || y == 3 || x == 1 || x == 5) && y >= 1 && y <= 3 && x >= 1 && x <= 5;
            EXPECT_EQ(screen.pixels[y][x], edge ? 15 : 9) << "(" << x << ", " << y << ")";
        }
    }
}

// The first bar covers columns 1 to 4 of rows 1 and 2. The second takes column 2 back to the
// background, which leaves ".#.##" in both rows.
TEST_F(GraphicsTest, BarFillsEdgesIncludedWithTheFillSetting) {
    setcolor(screen, 14);  // no outline in the drawing colour
    setfillstyle(screen, kSolidFill, 15);
    bar(screen, 4, 2, 1, 1);  // corners in either order
    setfillstyle(screen, kEmptyFill, 15);  // the empty pattern paints the background
    bar(screen, 2, 1, 2, 2);
    EXPECT_TRUE(region_matches(screen, 0, 0, {".....", ".#.##", ".#.##", "....."}, "bar_fill"));
}

TEST_F(GraphicsTest, AnUnknownFillPatternLeavesTheFillSettingAlone) {
    setfillstyle(screen, kEmptyFill, 0);
    // An unknown pattern makes the whole call void: the colour 14 is not taken over either.
    setfillstyle(screen, 5, 14);
    EXPECT_EQ(screen.fill_pattern, kEmptyFill);
    EXPECT_EQ(screen.fill_colour, 0);
}

TEST_F(GraphicsTest, CircleOfRadiusTwoIsFivePixelsAcrossWithItsAxisPointsLit) {
    circle(screen, 10, 10, 2);
    EXPECT_TRUE(region_matches(screen, 8, 8,
                               {".###.",
                                "#...#",
                                "#...#",
                                "#...#",
                                ".###."},
                               "circle_r2"));
    // Three, two, two, two and three pixels by row make 12, so none lies outside the region.
    EXPECT_EQ(lit().size(), 12u);
}

TEST_F(GraphicsTest, CircleRadiusZeroIsItsCentreAndNegativeDrawsNothing) {
    circle(screen, 3, 3, 0);
    circle(screen, 20, 20, -1);
    EXPECT_EQ(lit(), (std::set<Pixel>{{3, 3}}));
}

// In an array stored row by row, an unclipped x of -1 would land in column 639 of the row above.
// Each shape here crosses an edge, and any lit pixel outside the places allowed for them is a
// stray.
TEST_F(GraphicsTest, DrawingAtTheCornersIsClippedWithoutWrapping) {
    circle(screen, 0, 0, 2);
    circle(screen, 639, 479, 2);
    bar(screen, -5, 470, 1, 500);
    outtextxy(screen, 636, 200, "HH");
    outtextxy(screen, -4, -4, "H");
    for (const Pixel& p : lit()) {
        const auto [x, y] = p;
        const bool corner_circle = (x <= 2 && y <= 2) || (x >= 637 && y >= 477);
        const bool corner_bar = x <= 1 && y >= 470;
        // Of "HH" only the first four columns of the first letter fit, since the second would
        // start at column 644. The other H keeps its lower right quarter, four pixels square.
        const bool clipped_text = (x >= 636 && y >= 200 && y < 208) || (x < 4 && y < 4);
        EXPECT_TRUE(corner_circle || corner_bar || clipped_text) << "stray pixel (" << x << ", " << y << ")";
    }
    // Clipping must not drop a shape altogether: these are the lowest point of the first circle,
    // the top of the second and a corner of the bar.
    EXPECT_EQ(screen.pixels[2][0], 15);
    EXPECT_EQ(screen.pixels[477][639], 15);
    EXPECT_EQ(screen.pixels[479][0], 15);
    // The part of the H that fits: its left stroke, column 637.
    EXPECT_EQ(screen.pixels[203][637], 15);
}

TEST_F(GraphicsTest, TextPutsOneGlyphPerEightPixelCell) {
    setcolor(screen, 14);
    // The last character has no glyph, so its cell has to stay blank.
    outtextxy(screen, 3, 5, "AB\x7f");
    for (int n = 0; n < 3; ++n) {
        const Glyph& glyph = glyph_of(static_cast<unsigned char>("AB\x7f"[n]));
        for (int row = 0; row < 8; ++row) {
            for (int col = 0; col < 8; ++col) {
                // The highest bit of a row is its leftmost pixel.
                const bool set = glyph[row] & (0x80 >> col);
                EXPECT_EQ(screen.pixels[5 + row][3 + 8 * n + col], set ? 14 : 0)
                    << "character " << n << " row " << row << " col " << col;
            }
        }
    }
    // Nothing outside the three cells.
    for (const Pixel& p : lit()) {
        // Three cells of 8 pixels from column 3 end before column 27, and one row of text from 5
        // ends before 13.
        EXPECT_TRUE(p.first >= 3 && p.first < 27 && p.second >= 5 && p.second < 13);
    }
}

TEST(Font, EveryPrintableCharacterHasItsOwnVisibleGlyph) {
    std::set<Glyph> seen;
    for (int c = kFirstGlyph; c <= kLastGlyph; ++c) {
        const Glyph& glyph = glyph_of(static_cast<unsigned char>(c));
        int pixels = 0;
        for (std::uint8_t row : glyph) {
            pixels += std::popcount(row);
            // The lowest bit is the rightmost column. Kept clear, it leaves a gap between letters,
            // as the cells themselves adjoin.
            EXPECT_EQ(row & 0x01, 0) << "'" << static_cast<char>(c) << "' touches its neighbour";
        }
        if (c == ' ') {
            EXPECT_EQ(pixels, 0);
        } else {
            EXPECT_GT(pixels, 0) << "'" << static_cast<char>(c) << "' is blank";
        }
        // insert reports false when an equal glyph is already in the set.
        EXPECT_TRUE(seen.insert(glyph).second) << "'" << static_cast<char>(c) << "' looks like another character";
    }
    // Codes just below and above the font's range, and one far above, give a blank glyph.
    EXPECT_EQ(glyph_of(31), Glyph{});
    EXPECT_EQ(glyph_of(127), Glyph{});
    EXPECT_EQ(glyph_of(200), Glyph{});
}

TEST(Font, CapitalsStandOnRowSixAndDescendersReachRowSeven) {
    for (int c = 'A'; c <= 'Z'; ++c) EXPECT_NE(glyph_of(c)[6], 0) << static_cast<char>(c);
    // With row 7 clear, capitals on adjoining lines of text do not touch; only descenders use it.
    for (int c = 'A'; c <= 'Z'; ++c) EXPECT_EQ(glyph_of(c)[7], 0) << static_cast<char>(c);
    for (char c : std::string("gjpqy")) EXPECT_NE(glyph_of(c)[7], 0) << c;
}

TEST_F(GraphicsTest, PngHoldsThePictureInPaletteColours) {
    // One pixel of each colour in the top row, and below one in the last corner, pin down the
    // colours and the order of rows and columns.
    for (int c = 0; c < 16; ++c) screen.pixels[0][c] = static_cast<std::uint8_t>(c);
    screen.pixels[479][639] = 14;
    const std::string path = "graphics_test_picture.png";
    std::string why;
    ASSERT_TRUE(write_png(screen, path, &why)) << why;

    const std::vector<std::uint32_t> rgb = testing::libpng_rgb(path);
    ASSERT_EQ(rgb.size(), std::size_t{kScreenWidth} * kScreenHeight);
    for (int c = 0; c < 16; ++c) EXPECT_EQ(rgb[c], palette_rgb(c)) << "colour " << c;
    EXPECT_EQ(rgb.back(), 0xFFFF55u);
    // Row 1, column 1 was never drawn on; a row length wrong by a pixel or so would bring a colour
    // of the top row here.
    EXPECT_EQ(rgb[kScreenWidth + 1], 0u);
    std::remove(path.c_str());
}

TEST_F(GraphicsTest, PngFailureTellsTheSystemsReason) {
    struct Case {
        std::string path;
        std::string reason;
    };
    std::vector<Case> cases = {{"no_such_folder/picture.png", std::strerror(ENOENT)}};
    // On Linux this device opens normally and then refuses every write as a full disk would, so
    // the failure comes later than for the missing folder. Other systems lack it, hence the check.
    if (std::filesystem::exists("/dev/full")) cases.push_back({"/dev/full", std::strerror(ENOSPC)});
    for (const Case& c : cases) {
        std::string why;
        EXPECT_FALSE(write_png(screen, c.path, &why)) << c.path;
        // The reason alone: the caller names the file as its messages do.
        EXPECT_EQ(why, c.reason) << c.path;
    }
    // A caller that does not want the reason may pass null and still learns of the failure.
    EXPECT_FALSE(write_png(screen, "no_such_folder/picture.png", nullptr));
}

}  // namespace
}  // namespace particulas
