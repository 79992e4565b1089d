/*
 * Encodes the whole picture in memory first, then hands the bytes to write_whole_file(), whose
 * result is returned as it is.
 */
#include "5-os/png_write.h"

#include <cstdint>
#include <vector>

#include "3-canvas/png_file.h"
#include "5-os/whole_file.h"

namespace particulas {

bool write_png(PictureView picture, const std::string& path, std::string* why) {
    const std::vector<std::uint8_t> bytes = png_bytes(picture);
    return write_whole_file(path, bytes, why);
}

}  // namespace particulas
