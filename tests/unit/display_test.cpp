#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "4-view/box_view.h"
#include "4-view/header.h"
#include "tests/unit/picture_match.h"
#include "3-canvas/graphics.h"
#include "2-sim/gas.h"

namespace particulas {
namespace {

using testing::pictures_equal;
using testing::region_matches;

using testing::Pixel;
using testing::pixels_where;

// Both ends belong to the rectangle, so {0, 0, 350, 37} spans 351 columns and 38 rows. That is why
// the widths of text below end in "- 1".
struct Rect {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// A fresh screen and a gas whose particles all lie far off the screen, so
// that a redraw shows the frame and the piston alone until a test places
// some particles.
class DisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        initgraph(screen, nullptr, nullptr, "");
        // Positions are moved by 100 on their way to the screen, so -1000 ends near -900, and no
        // part of a circle of radius 2 can reach column or row 0.
        for (int n = 0; n < kParticles; ++n) {
            gas.x[n] = -1000.0f;
            gas.y[n] = -1000.0f;
        }
    }

    // A set holds a pixel once however many shapes cover it, so two sets can be compared or joined
    // without regard to the order of drawing.
    std::set<Pixel> pixels_of(int wanted) const {
        return pixels_where(screen, [wanted](int colour) { return colour == wanted; });
    }

    // The two owners must stay declared before the references: members are initialised in order of
    // declaration, and the references bind to what these pointers own.
    std::unique_ptr<Graphics> owned_screen_ = std::make_unique<Graphics>();
    std::unique_ptr<Gas> owned_gas_ = std::make_unique<Gas>();
    Graphics& screen = *owned_screen_;
    Gas& gas = *owned_gas_;
};

// --- header -------------------------------------------------------------

TEST_F(DisplayTest, HeaderDrawsOnlyWhereItsElementsBelong) {
    draw_header(screen);
    const Rect frame{0, 0, 350, 37};
    // Text is laid out in cells of 8 by 8 pixels. The notice has room for 25 characters, so it
    // covers columns 439 to 638 and rows 459 to 466.
    const Rect notice{439, 459, 439 + 25 * 8 - 1, 466};
    const Rect prompts[] = {{0, 45, 37 * 8 - 1, 52}, {0, 55, 43 * 8 - 1, 62}, {0, 65, 36 * 8 - 1, 72}};
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            const int colour = screen.pixels[y][x];
            // Black is allowed anywhere, and a colour other than 0, 14 and 15 stays forbidden.
            // This bounds the ink from outside only: an element that was not drawn at all would
            // pass here, and is left to the tests that follow.
            bool allowed = colour == 0;
            if (colour == 14) allowed = frame.contains(x, y) || notice.contains(x, y);
            if (colour == 15) {
                for (const Rect& p : prompts) allowed = allowed || p.contains(x, y);
            }
            // An assertion rather than an expectation, so that the first stray pixel ends the test
            // instead of printing a message for each one.
            ASSERT_TRUE(allowed) << "colour " << colour << " at (" << x << ", " << y << ")";
        }
    }
    // The drawing colour outlives the call, so the value the header leaves behind is checked along
    // with its pixels.
    EXPECT_EQ(screen.colour, 15);
}

TEST_F(DisplayTest, HeaderFrameIsAYellowOutlineWithTheTextsInside) {
    draw_header(screen);
    for (int x = 0; x <= 350; ++x) {
        EXPECT_EQ(screen.pixels[0][x], 14) << x;
        EXPECT_EQ(screen.pixels[37][x], 14) << x;
    }
    for (int y = 0; y <= 37; ++y) {
        EXPECT_EQ(screen.pixels[y][0], 14) << y;
        EXPECT_EQ(screen.pixels[y][350], 14) << y;
    }
    // Inside the frame the three lines keep to their cells: rows 5-12,
    // 15-22 and 25-32, from column 3, and clear of the frame's right edge.
    // The title spans columns 3-210.
    const std::pair<int, int> bands[] = {{5, 12}, {15, 22}, {25, 32}};
    int title_right = 0;
    // The scan covers the inside of the frame only, leaving out the outline in rows 0 and 37 and
    // columns 0 and 350.
    for (int y = 1; y <= 36; ++y) {
        for (int x = 1; x <= 349; ++x) {
            if (screen.pixels[y][x] == 0) continue;
            bool in_band = false;
            for (const auto& [top, bottom] : bands) in_band = in_band || (y >= top && y <= bottom);
            EXPECT_TRUE(in_band && x >= 3 && x <= 348) << "(" << x << ", " << y << ")";
            // Rows up to 12 hold the title's band, so this finds the title's rightmost ink and
            // ignores the two lines below it.
            if (y <= 12) title_right = std::max(title_right, x);
        }
    }
    // 26 characters from column 3 end at 3 + 26 * 8 - 1 = 210. The last cell is columns 203 to
    // 210, so ink beyond 202 shows that the last character was drawn.
    EXPECT_LE(title_right, 210);
    EXPECT_GT(title_right, 210 - 8);  // the N, the last of 26 characters, is there
}

TEST_F(DisplayTest, HeaderTopLeftCornerLooksAsDrawn) {
    draw_header(screen);
    // The picture's upper left is column 0, row 0. The first two cells start at columns 3 and 11,
    // and the ink of both letters starts one column further in, at 4 and 12.
    EXPECT_TRUE(region_matches(screen, 0, 0,
                               {
                                   "YYYYYYYYYYYYYYYYYYYY",
                                   "Y...................",
                                   "Y...................",
                                   "Y...................",
                                   "Y...................",
                                   "Y...YYYY.....YYY....",
                                   "Y...Y...Y...Y...Y...",
                                   "Y...Y...Y...Y...Y...",
                                   "Y...YYYY....YYYYY...",
                                   "Y...Y.......Y...Y...",
                                   "Y...Y.......Y...Y...",
                                   "Y...Y.......Y...Y...",
                                   "Y...................",
                                   "Y...................",
                               },
                               "header_corner"));
}

TEST_F(DisplayTest, PromptsAndNoticeFollowTheScreenLayout) {
    draw_header(screen);
    // Each prompt's ink starts in the first cell of its row and fills its
    // band; the notice sits at (getmaxx() - 200, getmaxy() - 20).
    struct Band {
        const char* what;
        // top is the first of the band's eight rows, and first_cell_x the left column of its first
        // character's cell.
        int top, colour, first_cell_x;
    };
    const Band bands[] = {{kPromptHistogram, 45, 15, 0},
                          {kPromptPiston, 55, 15, 0},
                          {kPromptExit, 65, 15, 0},
                          {kCreditNotice, 459, 14, 439}};
    for (const Band& b : bands) {
        // These starting values make a band without ink fail: leftmost stays at the screen's width
        // and rightmost at -1, both outside the ranges expected below.
        int leftmost = kScreenWidth, rightmost = -1;
        for (int y = b.top; y < b.top + 8; ++y) {
            for (int x = 0; x < kScreenWidth; ++x) {
                if (screen.pixels[y][x] != b.colour) continue;
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
        }
        // The first ink must fall in the first cell and the last ink in the last. For 25
        // characters from column 439 the last cell is columns 631 to 638. A text that began or
        // ended with a blank would fail, as that cell holds no ink.
        const int cells = static_cast<int>(std::strlen(b.what));
        EXPECT_LT(leftmost, b.first_cell_x + 8) << b.what;
        EXPECT_GE(leftmost, b.first_cell_x) << b.what;
        EXPECT_GE(rightmost, b.first_cell_x + 8 * (cells - 1)) << b.what;
        EXPECT_LT(rightmost, b.first_cell_x + 8 * cells) << b.what;
    }
}

// The limits follow from the cells. From column 3, 43 characters end at column 346, inside the
// frame, while 44 would end at 354, past its edge at 350. From column 439, 25 characters end at
// 638, and a 26th would run to 646, off the screen.
TEST(HeaderTexts, CreditsFitTheirRoom) {
    EXPECT_LE(std::strlen(kCreditLine1), 43u);
    EXPECT_LE(std::strlen(kCreditLine2), 43u);
    EXPECT_LE(std::strlen(kCreditNotice), 25u);
}

// --- box view: frame and piston -------------------------------------------

struct PistonCase {
    const char* name;
    double Ly;
    int top, bottom;  // rows of the piston outline
    // GoogleTest finds this by argument-dependent lookup and prints the case's name in its
    // messages instead of the bytes of the struct.
    friend void PrintTo(const PistonCase& c, std::ostream* os) { *os << c.name; }
};

// DisplayTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PistonTest : public DisplayTest, public ::testing::WithParamInterface<PistonCase> {};

// The whole box area against the layout: three sides, the piston outline,
// row 407 between the sides in black, and nothing else.
TEST_P(PistonTest, FrameAndPistonStandWhereTheLayoutPutsThem) {
    const PistonCase& c = GetParam();
    gas.Ly = c.Ly;
    redraw_box(screen, gas);

    // Tells whether a pixel of the box area should be white. The left side ends at row 402 but the
    // right one runs on to 407. bottom_row takes columns 99 to 401 of row 407 away from the piston
    // alone, so the right side in column 402 keeps its last pixel.
    const auto white = [&](int x, int y) {
        const bool top_side = y == 98 && x >= 98 && x <= 402;
        const bool right_side = x == 402 && y >= 98 && y <= 407;
        const bool left_side = x == 98 && y >= 98 && y <= 402;
        const bool piston_rows = (y == c.top || y == c.bottom) && x >= 99 && x <= 401;
        const bool piston_sides = (x == 99 || x == 401) && y >= c.top && y <= c.bottom;
        const bool bottom_row = y == 407 && x >= 99 && x <= 401;
        return top_side || right_side || left_side || ((piston_rows || piston_sides) && !bottom_row);
    };
    // The expected picture starts as a copy of the screen, so whatever lies outside columns 90 to
    // 410 and rows 90 to 415 agrees by construction. Only the window rewritten below is really
    // tested.
    auto expected = std::make_unique<Graphics>(screen);
    for (int y = 90; y <= 415; ++y) {
        for (int x = 90; x <= 410; ++x) expected->pixels[y][x] = white(x, y) ? 15 : 0;
    }
    EXPECT_TRUE(pictures_equal(screen, *expected, std::string("piston_") + c.name));
}

// The top row is the whole part of Ly plus 103, and the bottom row four more: 150.999 gives 253
// and 257, where rounding would give 254 and 258. At 299.5 the lower edge is at row 406, just
// clear of the blackened row 407. The case names become parts of test names, so they must be
// unique and keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Positions, PistonTest,
                         ::testing::Values(PistonCase{"top_bound", 300.0, 403, 407},
                                           PistonCase{"just_below_top", 299.5, 402, 406},
                                           PistonCase{"bottom_bound", 20.0, 123, 127},
                                           PistonCase{"fraction_truncated", 150.999, 253, 257}),
                         [](const auto& info) { return std::string(info.param.name); });

// At the top bound the bottom row paints out the piston's lower edge, and
// the left side stops five rows above the right one.
TEST_F(DisplayTest, LowerCornersAtTheTopBoundLookAsDrawn) {
    gas.Ly = 300.0;
    redraw_box(screen, gas);
    // The picture starts at column 96, so its third character is column 98, the left side, and its
    // fourth is column 99, the piston's edge.
    EXPECT_TRUE(region_matches(screen, 96, 400,
                               {
                                   "..#.....",  // 400
                                   "..#.....",
                                   "..#.....",  // 402: the left side's last row
                                   "...#####",  // 403: piston top edge
                                   "...#....",
                                   "...#....",
                                   "...#....",
                                   "........",  // 407: painted out
                                   "........",
                               },
                               "box_lower_left"));
    // Starting at column 397, the fifth character is column 401, the piston's right edge, and the
    // sixth is column 402, the right side of the box.
    EXPECT_TRUE(region_matches(screen, 397, 400,
                               {
                                   ".....#..",  // 400: the right side, column 402
                                   ".....#..",
                                   ".....#..",
                                   "######..",  // 403: piston top edge up to 401
                                   "....##..",
                                   "....##..",
                                   "....##..",
                                   ".....#..",  // 407: only the right side
                                   "........",
                               },
                               "box_lower_right"));
}

TEST_F(DisplayTest, RedrawLeavesColourWhiteAndFillEmptyBlack) {
    // Colour 3 and a solid fill of 9 differ from what is expected afterwards, so the test passes
    // only if the redraw sets both itself.
    setcolor(screen, 3);
    setfillstyle(screen, kSolidFill, 9);
    redraw_box(screen, gas);
    EXPECT_EQ(screen.colour, 15);
    EXPECT_EQ(screen.fill_pattern, kEmptyFill);
    EXPECT_EQ(screen.fill_colour, 0);
}

// --- box view: particles --------------------------------------------------

struct ParticleCase {
    const char* name;
    float x, y;
    double Ly;
    // The whole part of x and of y, each plus 100. Ly does not enter into it.
    int column, row;  // centre of the circle
    friend void PrintTo(const ParticleCase& c, std::ostream* os) { *os << c.name; }
};

class ParticleTest : public DisplayTest, public ::testing::WithParamInterface<ParticleCase> {};

TEST_P(ParticleTest, CircleIsCentredOnTheTruncatedPosition) {
    const ParticleCase& c = GetParam();
    gas.Ly = c.Ly;
    redraw_box(screen, gas);
    // Taken with the piston already at this case's Ly, so that the second drawing may differ from
    // it by the circle alone.
    const std::set<Pixel> frame_only = pixels_of(15);

    gas.x[500] = c.x;
    gas.y[500] = c.y;
    redraw_box(screen, gas);

    std::set<Pixel> want = frame_only;
    // The twelve pixels of a circle of radius 2, as offsets from its centre. At a wall some of
    // them coincide with the frame: a centre in column 100 has its left edge in column 98, the
    // left side itself. Equality of the sets also demands that the circle stay hollow.
    const int ring[][2] = {{-1, -2}, {0, -2}, {1, -2}, {-2, -1}, {2, -1}, {-2, 0},
                           {2, 0},   {-2, 1}, {2, 1},  {-1, 2},  {0, 2},  {1, 2}};
    for (const auto& d : ring) want.insert({c.column + d[0], c.row + d[1]});
    EXPECT_EQ(pixels_of(15), want) << c.name;
}

// Cutting toward zero turns -0.5 into 0 and so column 100, where rounding down would give 99. In
// the same way 299.99 gives 399, not 400.
INSTANTIATE_TEST_SUITE_P(
    Positions, ParticleTest,
    ::testing::Values(ParticleCase{"fractions_truncated", 12.9f, 0.99f, 300.0, 112, 100},
                      ParticleCase{"toward_zero_not_down", -0.5f, -0.9f, 300.0, 100, 100},
                      ParticleCase{"on_left_wall", 0.0f, 150.0f, 300.0, 100, 250},
                      ParticleCase{"on_right_wall", 300.0f, 150.0f, 300.0, 400, 250},
                      ParticleCase{"on_top_wall", 150.0f, 0.0f, 300.0, 250, 100},
                      ParticleCase{"just_short_of_whole", 299.99f, 42.5f, 300.0, 399, 142},
                      // Lowest circle row 352, one above the piston's top edge, 353.
                      ParticleCase{"on_piston_face", 150.0f, 250.0f, 250.0, 250, 350}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DisplayTest, ParticlesThatDifferOnlyInZShareOneCircle) {
    gas.x[1] = gas.x[2] = 40.25f;
    gas.y[1] = gas.y[2] = 60.75f;
    gas.z[1] = 10.0f;
    gas.z[2] = 290.0f;
    redraw_box(screen, gas);
    // Both centres are at column 140, row 160, so the 5 by 5 picture starts two pixels up and to
    // the left of that. A second circle shifted by z would add ink or break the hollow middle.
    EXPECT_TRUE(region_matches(screen, 138, 158, {".###.", "#...#", "#...#", "#...#", ".###."}, "z_ignored"));
}

// The value is a Real, not a double, because two of the cases would be rounded onto the bound if
// they were stored as double.
struct ScreenIntCase {
    Real value;
    std::int16_t want;
};

TEST(ScreenInt, TruncatesTowardZeroIntoSixteenBits) {
    const Real nan = std::numeric_limits<double>::quiet_NaN();
    const Real inf = std::numeric_limits<double>::infinity();
    // Closer to the bounds than any double: only extended precision holds these.
    const Real tiny = 0x1p-40;
    // Doubles just below 32768 are 2^-38 apart, so 32768 - 2^-40 would round to 32768 and give
    // -32768 instead of 32767. Note that -32768 is both a proper result, as for -32768.9, and the
    // answer for values that do not fit, so a caller cannot tell the two apart by the result.
    const ScreenIntCase cases[] = {
        {12.9, 12},         {0.99, 0},          {-0.5, 0},          {-1.5, -1},
        {403.0, 403},       {32767.9, 32767},   {-32768.9, -32768},
        {Real{32768.0} - tiny, 32767},          {Real{-32769.0} + tiny, -32768},
        // No 16-bit truncation: the integer indefinite.
        {32768.0, -32768},  {-32769.0, -32768}, {1e30, -32768},     {nan, -32768},
        {inf, -32768},      {-inf, -32768},
    };
    // The message shows the value as a double, so the case just under 32768 is printed as 32768.
    for (const ScreenIntCase& c : cases) EXPECT_EQ(screen_int(c.value), c.want) << static_cast<double>(c.value);
}

TEST_F(DisplayTest, ParticlesWithoutAScreenPositionDrawNothing) {
    redraw_box(screen, gas);
    const std::set<Pixel> frame_only = pixels_of(15);
    // By the rule of screen_int, 1e9 and NaN both become -32768, far off the screen. The second
    // particle's y of 10 would be a visible row, so its x alone has to keep it out of the picture.
    gas.x[0] = 1e9f;
    gas.y[0] = 1e9f;
    gas.x[1] = std::numeric_limits<float>::quiet_NaN();
    gas.y[1] = 10.0f;
    redraw_box(screen, gas);
    EXPECT_EQ(pixels_of(15), frame_only);
}

// Spheres of diameter 10 are circles of radius 5, each pixel of which is
// the one a circle of that radius lights, but only inside the frame and
// above the piston: a sphere against a wall or the piston draws over
// neither.
TEST_F(DisplayTest, SpheresAreDrawnAtTheirSizeWithinTheBox) {
    EXPECT_EQ(particle_radius(10), 5);
    EXPECT_EQ(particle_radius(2.5), 1);  // halves up: 1.25 to 1
    EXPECT_EQ(particle_radius(3), 2);    // 1.5 to 2
    EXPECT_EQ(particle_radius(0.5), 0);  // a pixel
    gas.Ly = 200;
    redraw_box(screen, gas, 5);
    const std::set<Pixel> frame_only = pixels_of(15);
    // Against the top-left corner, the right wall, the piston's face, and
    // in the open.
    const float places[][2] = {{0, 0}, {300, 120}, {150, 200}, {60, 60}};
    for (int n = 0; n < 4; ++n) gas.x[n] = places[n][0], gas.y[n] = places[n][1];
    redraw_box(screen, gas, 5);
    auto circles = std::make_unique<Graphics>();
    for (const auto& p : places) circle(*circles, static_cast<int>(p[0]) + 100, static_cast<int>(p[1]) + 100, 5);
    const int piston_top = 303;
    std::set<Pixel> want = frame_only;
    std::set<Pixel> clipped;
    for (const Pixel& p : pixels_where(*circles, [](int colour) { return colour == 15; })) {
        const bool inside = p.first >= 99 && p.first <= 401 && p.second >= 99 && p.second < piston_top;
        (inside ? want : clipped).insert(p);
    }
    EXPECT_EQ(pixels_of(15), want);
    EXPECT_FALSE(clipped.empty()) << "no sphere reached past the box: the clipping went untested";

    // Free points keep their circles of radius 2.
    redraw_box(screen, gas);
    EXPECT_TRUE(region_matches(screen, 158, 158, {".###.", "#...#", "#...#", "#...#", ".###."}, "points"));
}

// --- box view: redraw over an earlier picture -----------------------------

TEST_F(DisplayTest, RedrawLeavesNoTraceOfTheEarlierPicture) {
    // The earlier picture: piston low, particles spread over the box, and
    // a smear across the whole cleared area.
    draw_header(screen);
    gas.Ly = 20.0;
    for (int n = 0; n < kParticles; ++n) {
        // The remainders give whole positions from 0 to 300 across the box, both walls included,
        // and from 0 to 20 down to the piston's face at Ly = 20.
        gas.x[n] = static_cast<float>((n * 37) % 301);
        gas.y[n] = static_cast<float>((n * 11) % 21);
    }
    redraw_box(screen, gas);
    // Colour 9 is used by neither picture, so a pixel the redraw fails to clear shows up in the
    // comparison. The solid fill is also left set, and the redraw has to replace it before it
    // clears.
    setfillstyle(screen, kSolidFill, 9);
    bar(screen, 99, 99, 401, 407);

    // The new state: piston at the top bound, particles elsewhere.
    gas.Ly = 300.0;
    for (int n = 0; n < kParticles; ++n) {
        // New multipliers and added fractions put the particles in other places than before. The
        // fractions are cut off again, so 300.5 is still drawn at column 400.
        gas.x[n] = static_cast<float>((n * 53) % 301) + 0.5f;
        gas.y[n] = static_cast<float>((n * 97) % 301) + 0.25f;
    }
    redraw_box(screen, gas);

    // The second screen gets the same header and the same gas but has no earlier picture, so a
    // difference can only come from what was on the first one. The header is needed on both
    // because whole screens are compared.
    auto fresh = std::make_unique<Graphics>();
    initgraph(*fresh, nullptr, nullptr, "");
    draw_header(*fresh);
    redraw_box(*fresh, gas);
    EXPECT_TRUE(pictures_equal(screen, *fresh, "redraw_over_earlier"));
}

}  // namespace
}  // namespace particulas
