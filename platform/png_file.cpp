#include "platform/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace particulas {

namespace {

bool fail(std::string* why, const std::string& reason) {
    if (why != nullptr) *why = reason;
    return false;
}

std::string system_reason(const std::string& path, int error) {
    return path + ": " + std::strerror(error);
}

}  // namespace

bool write_png(const Graphics& screen, const std::string& path, std::string* why) {
    png_color palette[kColours];
    for (int c = 0; c < kColours; ++c) {
        const std::uint32_t rgb = palette_rgb(c);
        palette[c] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                      static_cast<png_byte>(rgb)};
    }

    // libpng's simplified interface reports errors in the image record
    // rather than by longjmp, so nothing here is skipped on failure.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    image.format = PNG_FORMAT_RGB_COLORMAP;
    image.colormap_entries = kColours;

    // The file is opened here rather than by libpng so that a failure to
    // create it is told with the system's own reason.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return fail(why, system_reason(path, errno));

    errno = 0;
    const int written = png_image_write_to_stdio(&image, file, 0, screen.pixels, kScreenWidth, palette);
    const int write_errno = errno;
    const bool stream_error = std::ferror(file) != 0;
    if (std::fclose(file) != 0) return fail(why, system_reason(path, errno));
    if (stream_error) return fail(why, system_reason(path, write_errno != 0 ? write_errno : EIO));
    if (!written) return fail(why, path + ": " + image.message);
    return true;
}

}  // namespace particulas
