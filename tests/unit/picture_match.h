// Picture comparisons for tests on the in-memory screen and the other
// canvases (the panel, the window's frame).
//
// A region of a canvas is compared with a small drawing in text, one
// character per pixel, or with another canvas.  When they differ the test
// fails naming the first differing pixel, and three pictures are left in the
// working folder: the actual canvas, the canvas as expected, and a diff that
// shows matching pixels dimmed and differing ones in bright red.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "3-canvas/graphics.h"
#include "5-os/png_write.h"

namespace particulas::testing {

using Pixel = std::pair<int, int>;  // column, row

// The pixels whose colour satisfies `wanted`.
template <int W, int H, typename Wanted>
std::set<Pixel> pixels_where(const Canvas<W, H>& screen, Wanted wanted) {
    std::set<Pixel> out;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (wanted(static_cast<int>(screen.pixels[y][x]))) out.insert({x, y});
        }
    }
    return out;
}

// '.' black, '#' white, 'Y' yellow, '?' any colour.
inline int drawing_colour(char c) {
    switch (c) {
        case '.': return 0;
        case '#': return 15;
        case 'Y': return 14;
        default: return -1;
    }
}

template <int W, int H>
std::string save_picture(const Canvas<W, H>& screen, const std::string& file) {
    std::string why;
    const std::filesystem::path path = std::filesystem::absolute(file);
    if (!write_png(screen, path.string(), &why)) return "(not written: " + why + ")";
    return path.string();
}

// The two canvases are the same pixel for pixel.
template <int W, int H>
::testing::AssertionResult pictures_equal(const Canvas<W, H>& actual, const Canvas<W, H>& expected,
                                          const std::string& name) {
    auto diff = std::make_unique<Canvas<W, H>>();
    int mismatches = 0;
    std::ostringstream first;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const int got = actual.pixels[y][x], want = expected.pixels[y][x];
            if (got != want && mismatches++ == 0) {
                first << "pixel (" << x << ", " << y << ") is " << got << ", want " << want;
            }
            diff->pixels[y][x] = static_cast<std::uint8_t>(got != want ? 12 : got == 0 ? 0 : 8);
        }
    }
    if (mismatches == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << name << ": " << mismatches << " pixel(s) differ, first " << first.str()
           << "\n  actual:   " << save_picture(actual, name + ".actual.png")
           << "\n  expected: " << save_picture(expected, name + ".expected.png")
           << "\n  diff:     " << save_picture(*diff, name + ".diff.png");
}

// Whether the region with its top-left pixel at (left, top) looks like
// `rows`.  `name` names the pictures written on a mismatch.
template <int W, int H>
::testing::AssertionResult region_matches(const Canvas<W, H>& screen, int left, int top,
                                          const std::vector<std::string>& rows, const std::string& name) {
    auto expected = std::make_unique<Canvas<W, H>>(screen);
    std::ostringstream as_drawn;
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        as_drawn << "\n    \"";
        for (int c = 0; c < static_cast<int>(rows[r].size()); ++c) {
            const int x = left + c, y = top + r;
            if (x < 0 || x >= W || y < 0 || y >= H) {
                return ::testing::AssertionFailure()
                       << name << ": the drawing reaches off the canvas at (" << x << ", " << y << ")";
            }
            const int want = drawing_colour(rows[r][c]);
            if (want >= 0) expected->pixels[y][x] = static_cast<std::uint8_t>(want);
            const int got = screen.pixels[y][x];
            as_drawn << (got == 0 ? '.' : got == 15 ? '#' : got == 14 ? 'Y' : '*');
        }
        as_drawn << "\",";
    }
    ::testing::AssertionResult same = pictures_equal(screen, *expected, name);
    if (!same) same << "\n  region as drawn (* for other colours):" << as_drawn.str();
    return same;
}

}  // namespace particulas::testing
