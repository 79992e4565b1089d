// A picture as a window shows it, of any size: colour numbers 0..15 of the
// standard VGA palette (palette_rgb), row by row from the top.  The 640 x 480
// picture alone, or the picture with whatever the front end draws beside it;
// and how a frame is placed and scaled into a window of any size.
#pragma once

#include <cstdint>
#include <vector>

#include "3-canvas/graphics.h"

namespace particulas {

struct Frame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height
};

// `frame` becomes a copy of `view`: the picture alone, or the picture and
// the panel beside it.
void copy_view(Frame& frame, PictureView view);

// Where a frame goes in a window: at the largest whole scale that fits, so
// that every frame pixel is a square of k x k and the 8 x 8 letters come
// out even, centred, with black around it.  A window too small for scale 1
// gets the frame as large as it fits keeping its shape, smoothly scaled
// down (scale_frame).  Also the size a window opens at: the placement of
// the frame in the display's usable area.
struct Placement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Placement&) const = default;
};
Placement place_frame(int frame_width, int frame_height, int window_width, int window_height);

// Draws `frame` at `placement` into 32-bit pixels (`pitch` bytes a row),
// colour c as `palette[c]`.  At a whole scale each frame pixel becomes a
// square of that one colour.  At any other size each target pixel takes
// the mean of the frame's colours over the area it covers (a box filter),
// each of the four bytes of the palette's pixels averaged apart: so the
// palette may be in any 32-bit pixel format whose channels are whole
// bytes.  Outside the placement nothing is touched.
void scale_frame(const Frame& frame, const std::uint32_t (&palette)[kColours], std::uint8_t* target, int pitch,
                 const Placement& placement);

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
