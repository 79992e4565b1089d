// A picture as a PNG file, four bits a pixel indexed by the 16 VGA colours,
// compressed by 3-canvas/zlib_stream: the screen's 640 x 480, or the
// window's picture and panel together.  Made by the
// program itself, so that every build writes the same bytes for the same
// picture and none needs an image library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "3-canvas/graphics.h"

namespace particulas {

// The whole file.
std::vector<std::uint8_t> png_bytes(PictureView picture);

// Writes `picture` to `path`, replacing any file there.  On failure returns
// false and, when `why` is not null, puts the reason in *why.
bool write_png(PictureView picture, const std::string& path, std::string* why);

template <int W, int H>
std::vector<std::uint8_t> png_bytes(const Canvas<W, H>& canvas) {
    return png_bytes(view_of(canvas));
}
template <int W, int H>
bool write_png(const Canvas<W, H>& canvas, const std::string& path, std::string* why) {
    return write_png(view_of(canvas), path, why);
}

// The checksum of every PNG chunk (ISO 3309, as zlib's crc32).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace particulas
