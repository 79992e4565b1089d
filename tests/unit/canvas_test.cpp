// The drawing operations on canvases other than the screen: the same
// pixels wherever a shape lies wholly on the canvas, and clipping at each
// canvas's own edges.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <utility>
#include <set>
#include <string>

#include "3-canvas/graphics.h"
#include "tests/unit/picture_match.h"

namespace particulas {
namespace {

using testing::Pixel;
using testing::pixels_where;
using testing::region_matches;

template <int W, int H>
std::set<Pixel> lit(const Canvas<W, H>& canvas) {
    return pixels_where(canvas, [](int colour) { return colour != 0; });
}

// Every kind of shape the display draws, at an offset (dx, dy) from its
// place here.
enum class Shape { Line, SteepLine, Rectangle, Bar, Dot, SmallCircle, BigCircle, Text, Pixel };
constexpr const char* kShapeNames[] = {"line", "steep line", "rectangle", "bar", "circle of radius 0",
                                       "circle of radius 2", "circle of radius 5", "text", "pixel"};

template <int W, int H>
void draw(Shape shape, Canvas<W, H>& c, int dx, int dy) {
    switch (shape) {
        case Shape::Line: line(c, dx - 5, dy + 2, dx + 30, dy + 9); break;
        case Shape::SteepLine: line(c, dx + 20, dy - 4, dx + 17, dy + 15); break;
        case Shape::Rectangle: rectangle(c, dx + 1, dy + 1, dx + 25, dy + 12); break;
        case Shape::Bar: bar(c, dx - 3, dy + 8, dx + 4, dy + 20); break;
        case Shape::Dot: circle(c, dx + 22, dy + 10, 0); break;
        case Shape::SmallCircle: circle(c, dx + 2, dy + 2, 2); break;
        case Shape::BigCircle: circle(c, dx + 20, dy + 1, 5); break;
        case Shape::Text: outtextxy(c, dx + 15, dy + 5, "Hg"); break;
        case Shape::Pixel: putpixel(c, dx + 22, dy, 14); break;
    }
}

// Each shape drawn on a small canvas, near and across its edges, and on the
// screen 100 pixels further in: what lands on the small canvas is the
// screen's drawing cut at the small canvas's edges.  This holds for the
// clipped pixels of shapes that cross an edge and for shapes drawn whole,
// such as circles wholly on the canvas, which take a path of their own.
TEST(Canvas, ShapesAreTheScreensCutAtTheCanvassOwnEdges) {
    constexpr int kShift = 100;
    using Small = Canvas<23, 11>;
    auto small = std::make_unique<Small>();
    auto screen = std::make_unique<Graphics>();
    for (int n = 0; n < static_cast<int>(std::size(kShapeNames)); ++n) {
        const auto shape = static_cast<Shape>(n);
        for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-3, 0}, std::pair{0, -3}, std::pair{4, 3}}) {
            SCOPED_TRACE(std::string(kShapeNames[n]) + " at offset " + std::to_string(dx) + ", " + std::to_string(dy));
            reset(*small);
            initgraph(*screen, nullptr, nullptr, "");
            draw(shape, *small, dx, dy);
            draw(shape, *screen, dx + kShift, dy + kShift);
            std::set<Pixel> want;
            for (const auto& [x, y] : lit(*screen)) {
                const int sx = x - kShift, sy = y - kShift;
                if (sx >= 0 && sx < Small::kWidth && sy >= 0 && sy < Small::kHeight) want.insert({sx, sy});
            }
            EXPECT_EQ(lit(*small), want);
            for (const auto& [x, y] : want) {
                ASSERT_EQ(small->pixels[y][x], screen->pixels[y + kShift][x + kShift]) << "(" << x << ", " << y << ")";
            }
        }
    }
}

TEST(Canvas, ResetBlanksItAndRestoresEverySetting) {
    auto canvas = std::make_unique<Canvas<4, 3>>();
    setcolor(*canvas, 3);
    setfillstyle(*canvas, kEmptyFill, 5);
    bar(*canvas, 0, 0, 3, 2);
    line(*canvas, 0, 0, 3, 2);
    reset(*canvas);
    EXPECT_TRUE(lit(*canvas).empty());
    EXPECT_EQ(canvas->colour, 15);
    EXPECT_EQ(canvas->fill_pattern, kSolidFill);
    EXPECT_EQ(canvas->fill_colour, 15);
    EXPECT_EQ(getmaxx(*canvas), 3);
    EXPECT_EQ(getmaxy(*canvas), 2);
}

TEST(Canvas, APixelTakesItsOwnColourAndLeavesTheDrawingColour) {
    auto canvas = std::make_unique<Canvas<4, 3>>();
    setcolor(*canvas, 9);
    putpixel(*canvas, 1, 1, 16 + 12);
    putpixel(*canvas, -1, 0, 15);
    putpixel(*canvas, 4, 0, 15);
    putpixel(*canvas, 0, 3, 15);
    EXPECT_EQ(lit(*canvas), (std::set<Pixel>{{1, 1}}));
    EXPECT_EQ(canvas->pixels[1][1], 12);
    EXPECT_EQ(canvas->colour, 9);
    EXPECT_TRUE(region_matches(*canvas, 0, 0, {"....", ".?..", "...."}, "putpixel"));
}

}  // namespace
}  // namespace particulas
