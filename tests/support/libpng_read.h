// Our PNG files read back by libpng, a decoder that is not ours, for the
// tests of the encoder (tests/unit/png_file_test.cpp), of the screenshot
// (tests/unit/graphics_test.cpp) and of the page's pictures
// (tests/unit/page_api_test.cpp).
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

#include "3-canvas/graphics.h"

namespace particulas::testing {

// The pixels of a PNG image libpng has begun to read, as 0xRRGGBB row by
// row from the top; empty when it is not `width` x `height` or libpng
// cannot finish it.  The image is freed either way.
inline std::vector<std::uint32_t> finish_rgb(png_image& image, unsigned width, unsigned height) {
    if (image.width != width || image.height != height) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return {};
    std::vector<std::uint32_t> out;
    out.reserve(rgb.size() / 3);
    for (std::size_t n = 0; n + 2 < rgb.size(); n += 3) {
        out.push_back(std::uint32_t{rgb[n]} << 16 | std::uint32_t{rgb[n + 1]} << 8 | rgb[n + 2]);
    }
    return out;
}

// The PNG file `path` as libpng decodes it (see finish_rgb).
inline std::vector<std::uint32_t> libpng_rgb(const std::string& path, unsigned width = kScreenWidth,
                                             unsigned height = kScreenHeight) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    return finish_rgb(image, width, height);
}

// The PNG bytes `png` as libpng decodes them (see finish_rgb).
inline std::vector<std::uint32_t> libpng_rgb(const std::vector<std::uint8_t>& png, unsigned width = kScreenWidth,
                                             unsigned height = kScreenHeight) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, png.data(), png.size())) return {};
    return finish_rgb(image, width, height);
}

// The colour number whose palette colour is `rgb`; -1 for none.
inline int palette_number(std::uint32_t rgb) {
    for (int c = 0; c < kColours; ++c) {
        if (palette_rgb(c) == rgb) return c;
    }
    return -1;
}

}  // namespace particulas::testing
