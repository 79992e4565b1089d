// A picture written to a PNG file (the bytes of 3-canvas/png_file.h),
// whole or not at all (5-os/whole_file.h): the --screenshot and
// --screenshot-window pictures, and the page's.
#pragma once

#include <string>

#include "3-canvas/graphics.h"

namespace particulas {

// Writes `picture` to `path`, replacing any file there whole or not at all:
// a picture that cannot be written whole leaves no part of itself, and
// what was there stays.  A FIFO or a device is written into; a FIFO that no
// process reads fails at once.  On failure returns false and, when `why`
// is not null, puts the reason in *why ("No such file or directory"): the
// caller names the file, as its messages name files.  As
// write_whole_file does it, for the bytes of the picture.
bool write_png(PictureView picture, const std::string& path, std::string* why);

template <int W, int H>
bool write_png(const Canvas<W, H>& canvas, const std::string& path, std::string* why) {
    return write_png(view_of(canvas), path, why);
}

}  // namespace particulas
