// A picture as the bytes of a PNG file, four bits a pixel indexed by the 16
// VGA colours, compressed by 3-canvas/zlib_stream: the screen's 640 x 480,
// or the window's picture and panel together.  Made by the program itself,
// so that every build writes the same bytes for the same picture and none
// needs an image library.  5-os/png_write.h puts them in a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "3-canvas/graphics.h"

namespace particulas {

// The whole file.
std::vector<std::uint8_t> png_bytes(PictureView picture);

template <int W, int H>
std::vector<std::uint8_t> png_bytes(const Canvas<W, H>& canvas) {
    return png_bytes(view_of(canvas));
}

// The checksum of every PNG chunk (ISO 3309, as zlib's crc32).
std::uint32_t crc32(const std::uint8_t* data, std::size_t size);

}  // namespace particulas
