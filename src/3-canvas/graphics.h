// In-memory graphics: canvases of colour numbers 0..15 with their drawing
// settings, and the small set of drawing operations the display uses.  The
// screen is the 640 x 480 canvas `Graphics`; the panel beside it is another
// canvas, drawn with the same operations and the same 8 x 8 font.
// Everything happens in memory; a window or a PNG file shows a picture, and
// nothing here knows about either.
//
// Coordinates are absolute pixels of the canvas, column 0 at the left and
// row 0 at the top.  Every operation clips at the canvas's edges: a pixel
// that falls outside is dropped, whatever the arguments.
#pragma once

#include <cstdint>

namespace particulas {

inline constexpr int kScreenWidth = 640;
inline constexpr int kScreenHeight = 480;
inline constexpr int kColours = 16;

// The driver and mode numbers initgraph reports: VGA, 640 x 480 in 16 colours.
inline constexpr int kDriverVga = 9;
inline constexpr int kModeVgaHigh = 2;

inline constexpr int kEmptyFill = 0;  // bars paint the background colour
inline constexpr int kSolidFill = 1;  // bars paint the fill colour

// The size is part of the type: the screen's bounds are constants wherever
// it is drawn, and a canvas is one plain block that copies as a value.
template <int Width, int Height>
struct Canvas {
    static_assert(Width > 0 && Height > 0);
    static constexpr int kWidth = Width;
    static constexpr int kHeight = Height;

    std::uint8_t pixels[Height][Width] = {};
    int colour = kColours - 1;      // lines, outlines and text
    int background = 0;             // what the empty fill paints
    int fill_pattern = kSolidFill;
    int fill_colour = kColours - 1;
};

// The graphics screen.
using Graphics = Canvas<kScreenWidth, kScreenHeight>;

// A canvas's pixels for what only reads them (a window, a PNG file): rows
// top first, each `width` colour numbers, one right after the other.
struct PictureView {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
};

template <int W, int H>
PictureView view_of(const Canvas<W, H>& canvas) {
    return {&canvas.pixels[0][0], W, H};
}

// One copy of the drawing code serves canvases of every size: each
// operation below hands its canvas's pixels and bounds to these.
namespace canvas_detail {
struct Target {
    std::uint8_t* pixels;
    int width;
    int height;
};
template <int W, int H>
Target target_of(Canvas<W, H>& canvas) {
    return {&canvas.pixels[0][0], W, H};
}
void clear(Target target);
void draw_line(Target target, int colour, int x1, int y1, int x2, int y2);
void fill_bar(Target target, int colour, int left, int top, int right, int bottom);
void draw_circle(Target target, int colour, int x, int y, int radius);
// Pixels from `left` to `right` and `top` to `bottom`, edges included.
struct Area {
    int left, top, right, bottom;
};
void draw_circle_within(Target target, int colour, int x, int y, int radius, Area area);
void draw_text(Target target, int colour, int x, int y, const char* text);
}  // namespace canvas_detail

// A blank canvas with every setting at its default: drawing colour 15,
// background 0, solid fill in colour 15.
template <int W, int H>
void reset(Canvas<W, H>& canvas) {
    canvas_detail::clear(canvas_detail::target_of(canvas));
    canvas.colour = kColours - 1;
    canvas.background = 0;
    canvas.fill_pattern = kSolidFill;
    canvas.fill_colour = kColours - 1;
}

// Enters graphics mode: the screen reset as above.  Reports the driver and
// mode it chose through the two pointers when they are not null; their
// incoming values and the driver path are of no account.
void initgraph(Graphics& screen, int* grdriver, int* grmode, const char* path);

// Leaves graphics mode: the screen is left blank.
void closegraph(Graphics& screen);

template <int W, int H>
int getmaxx(const Canvas<W, H>&) {
    return W - 1;  // 639 on the screen
}
template <int W, int H>
int getmaxy(const Canvas<W, H>&) {
    return H - 1;  // 479 on the screen
}

// Colour numbers are taken modulo 16, so a canvas only ever holds 0..15.
template <int W, int H>
void setcolor(Canvas<W, H>& canvas, int colour) {
    canvas.colour = colour & (kColours - 1);
}

// Patterns kEmptyFill and kSolidFill; any other pattern is refused and the
// fill setting stays as it was.
template <int W, int H>
void setfillstyle(Canvas<W, H>& canvas, int pattern, int colour) {
    if (pattern != kEmptyFill && pattern != kSolidFill) return;
    canvas.fill_pattern = pattern;
    canvas.fill_colour = colour & (kColours - 1);
}

// One pixel in `colour` (taken modulo 16); the drawing colour stays as it is.
template <int W, int H>
void putpixel(Canvas<W, H>& canvas, int x, int y, int colour) {
    if (x < 0 || x >= W || y < 0 || y >= H) return;
    canvas.pixels[y][x] = static_cast<std::uint8_t>(colour & (kColours - 1));
}

// A one-pixel line in the drawing colour, both end points included, each
// column (or row, for steep lines) taking the pixel nearest the true line.
template <int W, int H>
void line(Canvas<W, H>& canvas, int x1, int y1, int x2, int y2) {
    canvas_detail::draw_line(canvas_detail::target_of(canvas), canvas.colour, x1, y1, x2, y2);
}

// Outline only, as four lines: top, right, bottom, left.
template <int W, int H>
void rectangle(Canvas<W, H>& canvas, int left, int top, int right, int bottom) {
    line(canvas, left, top, right, top);
    line(canvas, right, top, right, bottom);
    line(canvas, right, bottom, left, bottom);
    line(canvas, left, bottom, left, top);
}

// Fills the rectangle, edges included, with the fill setting; no outline.
// The corners may be given in either order.
template <int W, int H>
void bar(Canvas<W, H>& canvas, int left, int top, int right, int bottom) {
    const int colour = canvas.fill_pattern == kEmptyFill ? canvas.background : canvas.fill_colour;
    canvas_detail::fill_bar(canvas_detail::target_of(canvas), colour, left, top, right, bottom);
}

// The outline of a circle in the drawing colour.  Pixels are square, so the
// vertical radius equals the horizontal one: radius 2 is five pixels across.
// Radius 0 is the centre pixel alone; a negative radius draws nothing.
template <int W, int H>
void circle(Canvas<W, H>& canvas, int x, int y, int radius) {
    canvas_detail::draw_circle(canvas_detail::target_of(canvas), canvas.colour, x, y, radius);
}

// The same circle with only its pixels in the rectangle from (left, top)
// to (right, bottom), edges included: for a picture's own area of the
// canvas, which nothing drawn in it may leave.
template <int W, int H>
void circle_within(Canvas<W, H>& canvas, int x, int y, int radius, int left, int top, int right, int bottom) {
    canvas_detail::draw_circle_within(canvas_detail::target_of(canvas), canvas.colour, x, y, radius,
                                      {left, top, right, bottom});
}

// Text in the 8 x 8 font, the top-left corner of the first character cell
// at (x, y), one cell every 8 pixels to the right, in the drawing colour.
// Only the set pixels of each glyph are drawn.
template <int W, int H>
void outtextxy(Canvas<W, H>& canvas, int x, int y, const char* text) {
    canvas_detail::draw_text(canvas_detail::target_of(canvas), canvas.colour, x, y, text);
}

// The standard VGA colour of a colour number (taken modulo 16) as 0xRRGGBB.
std::uint32_t palette_rgb(int colour);

}  // namespace particulas
