#include "3-canvas/frame.h"

#include <algorithm>
#include <cstring>
#include <numeric>

namespace particulas {

void copy_view(Frame& frame, PictureView view) {
    frame.width = view.width;
    frame.height = view.height;
    frame.pixels.assign(view.pixels, view.pixels + static_cast<std::size_t>(view.width) * view.height);
}

Placement place_frame(int frame_width, int frame_height, int window_width, int window_height) {
    Placement p;
    if (frame_width <= 0 || frame_height <= 0 || window_width <= 0 || window_height <= 0) return p;
    // A scale between two whole ones would give some frame pixels one more
    // window pixel than their neighbours: uneven letters and lines.
    if (const int scale = std::min(window_width / frame_width, window_height / frame_height); scale > 0) {
        p.width = frame_width * scale;
        p.height = frame_height * scale;
    } else if (static_cast<long long>(window_width) * frame_height <=
               static_cast<long long>(window_height) * frame_width) {
        // Too small for scale 1: the width decides, compared without rounding.
        p.width = window_width;
        p.height = static_cast<int>(static_cast<long long>(frame_height) * window_width / frame_width);
    } else {
        p.height = window_height;
        p.width = static_cast<int>(static_cast<long long>(frame_width) * window_height / frame_height);
    }
    p.x = (window_width - p.width) / 2;
    p.y = (window_height - p.height) / 2;
    return p;
}

namespace {

std::uint32_t* row_at(std::uint8_t* target, int pitch, const Placement& placement, int y) {
    return reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(placement.y + y) * pitch) +
           placement.x;
}

// One frame row into a target row at `Scale` (0 for any, given in `scale`):
// each pixel `Scale` times.  The common scales get a loop of their own,
// its inner repeat unrolled.
template <int Scale>
void widen_row(const std::uint8_t* in, int width, const std::uint32_t (&palette)[kColours], std::uint32_t* out,
               int scale) {
    const int times = Scale > 0 ? Scale : scale;
    for (int x = 0; x < width; ++x) {
        const std::uint32_t colour = palette[in[x] & (kColours - 1)];
        for (int k = 0; k < times; ++k) *out++ = colour;
    }
}

// Each frame pixel a square of scale x scale, each frame row made once and
// copied down.
void scale_whole(const Frame& frame, const std::uint32_t (&palette)[kColours], std::uint8_t* target, int pitch,
                 const Placement& placement, int scale) {
    for (int row = 0; row < frame.height; ++row) {
        std::uint32_t* out = row_at(target, pitch, placement, row * scale);
        const std::uint8_t* in = frame.pixels.data() + static_cast<std::size_t>(row) * frame.width;
        switch (scale) {
            case 1: widen_row<1>(in, frame.width, palette, out, scale); break;
            case 2: widen_row<2>(in, frame.width, palette, out, scale); break;
            case 3: widen_row<3>(in, frame.width, palette, out, scale); break;
            case 4: widen_row<4>(in, frame.width, palette, out, scale); break;
            default: widen_row<0>(in, frame.width, palette, out, scale); break;
        }
        for (int k = 1; k < scale; ++k) {
            std::memcpy(row_at(target, pitch, placement, row * scale + k), row_at(target, pitch, placement, row * scale),
                        static_cast<std::size_t>(placement.width) * sizeof(std::uint32_t));
        }
    }
}

// One axis of a box filter from `from` pixels to `to`: which frame pixels
// each target pixel covers, and by how much, in 256ths of the target pixel.
// The overlaps are found exactly, in units that make both pixel sizes whole
// (a frame pixel to / g units long, a target pixel from / g, g their
// greatest common divisor), and rounded as running sums, so that the
// weights of every target pixel add up to 256 exactly and a frame of one
// colour stays that colour.  Every target pixel gets the same number of
// taps, `count` frame pixels in a row from its `first`, some of weight 0:
// a loop of one length throughout, which the processor predicts.
struct Taps {
    int count = 0;
    std::vector<int> first;             // a target pixel's first frame pixel
    std::vector<std::uint16_t> weight;  // `count` a target pixel
};

Taps taps_of(int from, int to) {
    const int g = std::gcd(from, to);
    const long long source = to / g, span = from / g;
    const auto in_256ths = [span](long long units) { return static_cast<int>((units * 256 + span / 2) / span); };
    // A target pixel covers from lo to hi: frame pixels lo / source to
    // (hi - 1) / source.
    const auto covered = [&](int t) {
        const long long lo = t * span, hi = lo + span;
        return std::pair{static_cast<int>(lo / source), static_cast<int>((hi - 1) / source)};
    };
    Taps taps;
    for (int t = 0; t < to; ++t) taps.count = std::max(taps.count, covered(t).second - covered(t).first + 1);
    taps.weight.assign(static_cast<std::size_t>(to) * taps.count, 0);
    for (int t = 0; t < to; ++t) {
        const auto [low, high] = covered(t);
        // Kept inside the row: the taps past the covered pixels weigh 0.
        const int first = std::min(low, from - taps.count);
        taps.first.push_back(first);
        const long long lo = t * span, hi = lo + span;
        long long done = 0;
        for (int s = low; s <= high; ++s) {
            const long long overlap = std::min(hi, (s + 1) * source) - std::max(lo, s * source);
            taps.weight[static_cast<std::size_t>(t) * taps.count + (s - first)] =
                static_cast<std::uint16_t>(in_256ths(done + overlap) - in_256ths(done));
            done += overlap;
        }
    }
    return taps;
}

// A 32-bit pixel's four bytes in the four 16-bit lanes of a 64-bit word, so
// that one multiply-add weighs all four channels: weights that add up to
// 256 keep a lane at most 255 x 256, which never carries into the next.
std::uint64_t spread(std::uint32_t pixel) {
    return (pixel & 0xFFu) | std::uint64_t{(pixel >> 8) & 0xFFu} << 16 | std::uint64_t{(pixel >> 16) & 0xFFu} << 32 |
           std::uint64_t{pixel >> 24} << 48;
}

// Each lane's sum of 256ths back to a byte, rounded, still one a lane.
std::uint64_t round_lanes(std::uint64_t sum) { return ((sum + 0x0080008000800080u) >> 8) & 0x00FF00FF00FF00FFu; }

std::uint32_t gather(std::uint64_t lanes) {
    return static_cast<std::uint32_t>((lanes & 0xFFu) | ((lanes >> 8) & 0xFF00u) | ((lanes >> 16) & 0xFF0000u) |
                                      ((lanes >> 24) & 0xFF000000u));
}

// Four 16-bit lanes, a pixel's, from `lanes` at pixel `x`.
std::uint64_t lanes_at(const std::uint16_t* lanes, int x) {
    std::uint64_t word;
    std::memcpy(&word, lanes + 4 * static_cast<std::ptrdiff_t>(x), sizeof word);
    return word;
}

// One row of bytes in lanes (`row`, a frame row's width) filtered across
// into `out`, `Count` taps a target pixel; Count 0 for any number.
template <int Count>
void filter_across(const std::uint16_t* row, const Taps& across, std::uint32_t* out) {
    const int count = Count > 0 ? Count : across.count;
    const std::uint16_t* weight = across.weight.data();
    for (std::size_t t = 0; t < across.first.size(); ++t, weight += count) {
        std::uint64_t sum = 0;
        for (int n = 0; n < count; ++n) sum += weight[n] * lanes_at(row, across.first[t] + n);
        out[t] = gather(round_lanes(sum));
    }
}

// A box filter rather than taking the nearest pixel: below scale 1 nearest
// drops whole rows and columns, and the picture's lines are one pixel
// wide, so the box's walls and the graphs' frames would vanish and the
// letters lose strokes.  Averaged, a thin line stays as a fainter one.
// The bytes are averaged as they are (not in linear light), and rounded
// once down and once across: within a step or two of the exact mean, which
// is all a window this small needs.  Down first, as 16-bit numbers (at most
// 255 x 256), as many at once as the processor's vectors hold; then across
// the fewer target rows.
void scale_smooth(const Frame& frame, const std::uint32_t (&palette)[kColours], std::uint8_t* target, int pitch,
                  const Placement& placement) {
    const Taps across = taps_of(frame.width, placement.width);
    const Taps down = taps_of(frame.height, placement.height);
    std::uint64_t colours[kColours];
    for (int c = 0; c < kColours; ++c) colours[c] = spread(palette[c]);
    const std::size_t lanes = 4 * static_cast<std::size_t>(frame.width);
    // The frame rows a target row weighs, their bytes in lanes, each kept
    // while the next target row may weigh it too.
    std::vector<std::vector<std::uint16_t>> spread_rows(static_cast<std::size_t>(down.count),
                                                        std::vector<std::uint16_t>(lanes));
    std::vector<int> spread_row(static_cast<std::size_t>(down.count), -1);
    std::vector<std::uint16_t> sums(lanes);
    for (int y = 0; y < placement.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (int n = 0; n < down.count; ++n) {
            const std::uint16_t w = down.weight[static_cast<std::size_t>(y) * down.count + n];
            if (w == 0) continue;
            const int row = down.first[static_cast<std::size_t>(y)] + n;
            const auto slot = static_cast<std::size_t>(row % down.count);
            std::uint16_t* in = spread_rows[slot].data();
            if (spread_row[slot] != row) {
                const std::uint8_t* pixels = frame.pixels.data() + static_cast<std::size_t>(row) * frame.width;
                for (int x = 0; x < frame.width; ++x) std::memcpy(in + 4 * x, &colours[pixels[x] & (kColours - 1)], 8);
                spread_row[slot] = row;
            }
            for (std::size_t i = 0; i < lanes; ++i) sums[i] = static_cast<std::uint16_t>(sums[i] + w * in[i]);
        }
        for (std::size_t i = 0; i < lanes; ++i) sums[i] = static_cast<std::uint16_t>((sums[i] + 128) >> 8);
        std::uint32_t* out = row_at(target, pitch, placement, y);
        switch (across.count) {
            case 1: filter_across<1>(sums.data(), across, out); break;
            case 2: filter_across<2>(sums.data(), across, out); break;
            case 3: filter_across<3>(sums.data(), across, out); break;
            default: filter_across<0>(sums.data(), across, out); break;
        }
    }
}

}  // namespace

void scale_frame(const Frame& frame, const std::uint32_t (&palette)[kColours], std::uint8_t* target, int pitch,
                 const Placement& placement) {
    if (frame.width <= 0 || frame.height <= 0 || placement.width <= 0 || placement.height <= 0) return;
    const int scale = placement.width / frame.width;
    if (scale > 0 && placement.width == frame.width * scale && placement.height == frame.height * scale) {
        scale_whole(frame, palette, target, pitch, placement, scale);
    } else {
        scale_smooth(frame, palette, target, pitch, placement);
    }
}

}  // namespace particulas
