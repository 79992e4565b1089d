#include "3-canvas/graphics.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "3-canvas/font8x8.h"

namespace particulas {

namespace canvas_detail {

namespace {

// 64-bit throughout: differences of two ints and the circle's decision
// variable cannot overflow, whatever the caller passes.
using Coord = long long;

// `target` comes by value: its bounds are the caller's copy, which no
// store through its pixel pointer can change, so they stay in registers.
void plot(Target target, Coord x, Coord y, int colour) {
    if (x < 0 || x >= target.width || y < 0 || y >= target.height) return;
    target.pixels[y * target.width + x] = static_cast<std::uint8_t>(colour);
}

}  // namespace

void clear(Target target) {
    std::memset(target.pixels, 0, static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height));
}

void draw_line(Target target, int colour, int x1, int y1, int x2, int y2) {
    // Walk the major axis one pixel at a time, but only over the stretch
    // that lies on the canvas, so that a line reaching far off the canvas
    // costs no more than one that stays on it.
    const Coord dx = Coord{x2} - x1;
    const Coord dy = Coord{y2} - y1;
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const Coord a1 = x_major ? x1 : y1;
    const Coord b1 = x_major ? y1 : x1;
    const Coord da = x_major ? dx : dy;
    const Coord db = x_major ? dy : dx;
    const Coord extent = x_major ? target.width : target.height;
    const Coord n = std::llabs(da);
    const Coord m = std::llabs(db);
    const Coord sa = da < 0 ? -1 : 1;
    const Coord sb = db < 0 ? -1 : 1;

    Coord first = sa > 0 ? -a1 : a1 - (extent - 1);
    Coord last = sa > 0 ? (extent - 1) - a1 : a1;
    first = std::max<Coord>(first, 0);
    last = std::min(last, n);
    if (first > last) return;

    // Step i takes the minor offset round(i * m / n), halves rounded up:
    // the quotient q of (2im + n) by 2n, with e its remainder.  Found once
    // for the first step on the canvas, then carried with one addition a
    // step.  All within 64 bits, since n and m are below 2^32.
    const auto un = static_cast<std::uint64_t>(n);
    const auto um = static_cast<std::uint64_t>(m);
    std::uint64_t q = 0, e = un;
    if (first > 0) {
        const std::uint64_t p = static_cast<std::uint64_t>(first) * um;
        const std::uint64_t twice_rest = 2 * (p % un) + un;
        q = p / un + twice_rest / (2 * un);
        e = twice_rest % (2 * un);
    }
    for (Coord i = first;; ++i) {
        const Coord a = a1 + sa * i;
        const Coord b = b1 + sb * static_cast<Coord>(q);
        if (x_major) {
            plot(target, a, b, colour);
        } else {
            plot(target, b, a, colour);
        }
        if (i == last) break;
        e += 2 * um;
        if (e >= 2 * un) {
            e -= 2 * un;
            ++q;
        }
    }
}

void fill_bar(Target target, int colour, int left, int top, int right, int bottom) {
    const int x0 = std::max(std::min(left, right), 0);
    const int x1 = std::min(std::max(left, right), target.width - 1);
    const int y0 = std::max(std::min(top, bottom), 0);
    const int y1 = std::min(std::max(top, bottom), target.height - 1);
    if (x0 > x1) return;
    for (int y = y0; y <= y1; ++y) {
        std::memset(target.pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(target.width) + x0, colour,
                    static_cast<std::size_t>(x1 - x0 + 1));
    }
}

namespace {

// The midpoint circle of radius r: one octant computed, `eight(px, py)`
// called for each of its points, to plot the eight points it stands for.
template <class Eight>
void midpoint_circle(Coord r, Eight&& eight) {
    Coord px = 0, py = r, d = 1 - r;
    while (px <= py) {
        eight(px, py);
        if (d < 0) {
            d += 2 * px + 3;
        } else {
            d += 2 * (px - py) + 5;
            --py;
        }
        ++px;
    }
}

// The eight points of (px, py) about (cx, cy), each plotted with `plot`.
template <class Plot>
void plot_eight(Coord cx, Coord cy, Coord px, Coord py, Plot&& plot) {
    plot(cx + px, cy + py);
    plot(cx - px, cy + py);
    plot(cx + px, cy - py);
    plot(cx - px, cy - py);
    plot(cx + py, cy + px);
    plot(cx - py, cy + px);
    plot(cx + py, cy - px);
    plot(cx - py, cy - px);
}

}  // namespace

void draw_circle(Target target, int colour, int x, int y, int radius) {
    if (radius < 0) return;
    const Coord cx = x, cy = y, r = radius;
    if (cx + r < 0 || cx - r >= target.width || cy + r < 0 || cy - r >= target.height) return;

    // A circle wholly on the canvas, as every particle is, needs no
    // clipping at each pixel.
    const bool inside = cx - r >= 0 && cx + r < target.width && cy - r >= 0 && cy + r < target.height;
    const Coord stride = target.width;
    std::uint8_t* const centre = inside ? target.pixels + cy * stride + cx : nullptr;
    const auto pixel = static_cast<std::uint8_t>(colour);
    midpoint_circle(r, [&](Coord px, Coord py) {
        if (inside) {
            centre[py * stride + px] = pixel;
            centre[py * stride - px] = pixel;
            centre[-py * stride + px] = pixel;
            centre[-py * stride - px] = pixel;
            centre[px * stride + py] = pixel;
            centre[px * stride - py] = pixel;
            centre[-px * stride + py] = pixel;
            centre[-px * stride - py] = pixel;
        } else {
            plot_eight(cx, cy, px, py, [&](Coord a, Coord b) { plot(target, a, b, colour); });
        }
    });
}

void draw_circle_within(Target target, int colour, int x, int y, int radius, Area area) {
    if (radius < 0) return;
    const Coord cx = x, cy = y, r = radius;
    if (cx + r < area.left || cx - r > area.right || cy + r < area.top || cy - r > area.bottom) return;
    midpoint_circle(r, [&](Coord px, Coord py) {
        plot_eight(cx, cy, px, py, [&](Coord a, Coord b) {
            if (a >= area.left && a <= area.right && b >= area.top && b <= area.bottom) plot(target, a, b, colour);
        });
    });
}

void draw_text(Target target, int colour, int x, int y, const char* text) {
    if (text == nullptr) return;
    Coord left = x;
    for (const char* c = text; *c != '\0'; ++c, left += kGlyphSize) {
        const Glyph& glyph = glyph_of(static_cast<unsigned char>(*c));
        for (int row = 0; row < kGlyphSize; ++row) {
            for (int col = 0; col < kGlyphSize; ++col) {
                if (glyph[row] & (0x80u >> col)) plot(target, left + col, Coord{y} + row, colour);
            }
        }
    }
}

}  // namespace canvas_detail

void initgraph(Graphics& screen, int* grdriver, int* grmode, const char* /*path*/) {
    reset(screen);
    if (grdriver != nullptr) *grdriver = kDriverVga;
    if (grmode != nullptr) *grmode = kModeVgaHigh;
}

void closegraph(Graphics& screen) { canvas_detail::clear(canvas_detail::target_of(screen)); }

std::uint32_t palette_rgb(int colour) {
    static constexpr std::uint32_t kVga[kColours] = {
        0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
    };
    return kVga[colour & (kColours - 1)];
}

}  // namespace particulas
