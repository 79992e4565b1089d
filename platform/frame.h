// A picture as a window shows it, of any size: colour numbers 0..15 of the
// standard VGA palette (palette_rgb), row by row from the top.  The 640 x 480
// picture alone, or the picture with whatever the front end draws beside it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/graphics.h"

namespace particulas {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height
};

// `frame` becomes the 640 x 480 picture of `screen`, nothing beside it.
inline void copy_picture(Frame& frame, const Graphics& screen) {
    frame.width = kScreenWidth;
    frame.height = kScreenHeight;
    const auto* first = &screen.pixels[0][0];
    frame.pixels.assign(first, first + kScreenWidth * kScreenHeight);
}

// Where frames go to be shown.  The front end draws a frame only when the
// sink wants one, so a frame is never drawn to be thrown away.
class FrameSink {
public:
    virtual ~FrameSink() = default;
    // Ready for the next frame: the last one has been shown, a frame's time
    // ago (at most about 60 frames a second).
    virtual bool wants_frame() const = 0;
    // Takes `frame` to show it, leaving in its place a buffer to draw the
    // next one in (of no particular size or content): no copy is made.
    virtual void hand_over(Frame& frame) = 0;
};

}  // namespace particulas
