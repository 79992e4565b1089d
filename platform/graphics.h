// The graphics screen: a 640 x 480 picture of colour numbers 0..15 and the
// drawing settings, with the small set of drawing operations the display
// uses.  Everything happens in memory; a window or a PNG file shows the
// picture, and nothing here knows about either.
//
// Coordinates are absolute pixels, column 0 at the left and row 0 at the
// top.  Every operation clips at the screen's edges: a pixel that falls
// outside is dropped, whatever the arguments.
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

struct Graphics {
    std::uint8_t pixels[kScreenHeight][kScreenWidth] = {};
    int colour = kColours - 1;      // lines, outlines and text
    int background = 0;             // what the empty fill paints
    int fill_pattern = kSolidFill;
    int fill_colour = kColours - 1;
};

// Enters graphics mode: a cleared screen and every setting at its default
// (drawing colour 15, background 0, solid fill in colour 15).  Reports the
// driver and mode it chose through the two pointers when they are not null;
// their incoming values and the driver path are of no account.
void initgraph(Graphics& screen, int* grdriver, int* grmode, const char* path);

// Leaves graphics mode: the screen is left blank.
void closegraph(Graphics& screen);

int getmaxx(const Graphics& screen);  // 639
int getmaxy(const Graphics& screen);  // 479

// Colour numbers are taken modulo 16, so the picture only ever holds 0..15.
void setcolor(Graphics& screen, int colour);

// Patterns kEmptyFill and kSolidFill; any other pattern is refused and the
// fill setting stays as it was.
void setfillstyle(Graphics& screen, int pattern, int colour);

// A one-pixel line in the drawing colour, both end points included, each
// column (or row, for steep lines) taking the pixel nearest the true line.
void line(Graphics& screen, int x1, int y1, int x2, int y2);

// Outline only, as four lines: top, right, bottom, left.
void rectangle(Graphics& screen, int left, int top, int right, int bottom);

// Fills the rectangle, edges included, with the fill setting; no outline.
// The corners may be given in either order.
void bar(Graphics& screen, int left, int top, int right, int bottom);

// The outline of a circle in the drawing colour.  Pixels are square, so the
// vertical radius equals the horizontal one: radius 2 is five pixels across.
// Radius 0 is the centre pixel alone; a negative radius draws nothing.
void circle(Graphics& screen, int x, int y, int radius);

// Text in the 8 x 8 font, the top-left corner of the first character cell
// at (x, y), one cell every 8 pixels to the right, in the drawing colour.
// Only the set pixels of each glyph are drawn.
void outtextxy(Graphics& screen, int x, int y, const char* text);

// The standard VGA colour of a colour number (taken modulo 16) as 0xRRGGBB.
std::uint32_t palette_rgb(int colour);

}  // namespace particulas
