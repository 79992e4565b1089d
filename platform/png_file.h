// A picture as a PNG file, four bits a pixel indexed by the 16 VGA colours,
// compressed by platform/zlib_stream: the screen's 640 x 480, or the
// window's picture and panel together.  Made by the
// program itself, so that every build writes the same bytes for the same
// picture and none needs an image library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace particulas {

// The whole file.
std::vector<std::uint8_t> png_bytes(PictureView picture);

// Writes `picture` to `path`, replacing any file there whole or not at all:
// a picture that cannot be written whole leaves no part of itself, and
// what was there stays.  A FIFO or a device is written into; a FIFO that no
// process reads fails at once.  On failure returns false and, when `why`
// is not null, puts the reason in *why ("PATH: reason").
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
