#include "3-canvas/frame.h"

#include <algorithm>
#include <cstring>

namespace particulas {

void copy_view(Frame& frame, PictureView view) {
    frame.width = view.width;
    frame.height = view.height;
    frame.pixels.assign(view.pixels, view.pixels + static_cast<std::size_t>(view.width) * view.height);
}

Placement place_frame(int frame_width, int frame_height, int window_width, int window_height) {
    Placement p;
    if (frame_width <= 0 || frame_height <= 0 || window_width <= 0 || window_height <= 0) return p;
    // The scale is window_width / frame_width or window_height /
    // frame_height, whichever is smaller, compared without rounding.
    const long long wide = static_cast<long long>(window_width) * frame_height;
    const long long tall = static_cast<long long>(window_height) * frame_width;
    if (wide <= tall) {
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

void scale_frame(const Frame& frame, const std::uint32_t (&palette)[kColours], std::uint8_t* target, int pitch,
                 const Placement& placement) {
    if (frame.width <= 0 || frame.height <= 0 || placement.width <= 0 || placement.height <= 0) return;
    const auto row_at = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(target + static_cast<std::ptrdiff_t>(placement.y + y) * pitch) +
               placement.x;
    };
    const int scale = placement.width / frame.width;
    if (placement.width == frame.width * scale && placement.height == frame.height * scale) {
        // A whole scale, as a window usually has: each frame pixel is a
        // square of scale x scale, each frame row made once and copied down.
        for (int row = 0; row < frame.height; ++row) {
            std::uint32_t* out = row_at(row * scale);
            const std::uint8_t* in = frame.pixels.data() + static_cast<std::size_t>(row) * frame.width;
            for (int x = 0; x < frame.width; ++x) {
                const std::uint32_t colour = palette[in[x] & (kColours - 1)];
                for (int k = 0; k < scale; ++k) *out++ = colour;
            }
            for (int k = 1; k < scale; ++k) {
                std::memcpy(row_at(row * scale + k), row_at(row * scale),
                            static_cast<std::size_t>(placement.width) * sizeof(std::uint32_t));
            }
        }
        return;
    }
    // Which frame column each target column shows, found once.
    std::vector<int> column(static_cast<std::size_t>(placement.width));
    for (int x = 0; x < placement.width; ++x) {
        column[static_cast<std::size_t>(x)] =
            static_cast<int>(static_cast<long long>(x) * frame.width / placement.width);
    }
    int last_row = -1;
    std::uint32_t* previous = nullptr;
    for (int y = 0; y < placement.height; ++y) {
        std::uint32_t* out = row_at(y);
        const int row = static_cast<int>(static_cast<long long>(y) * frame.height / placement.height);
        if (row == last_row) {
            // A frame row shown on several target rows is made once.
            std::memcpy(out, previous, static_cast<std::size_t>(placement.width) * sizeof *out);
        } else {
            const std::uint8_t* in = frame.pixels.data() + static_cast<std::size_t>(row) * frame.width;
            for (int x = 0; x < placement.width; ++x) out[x] = palette[in[column[static_cast<std::size_t>(x)]] & (kColours - 1)];
            last_row = row;
        }
        previous = out;
    }
}

}  // namespace particulas
