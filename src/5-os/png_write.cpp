#include "5-os/png_write.h"

#include <cstdint>
#include <vector>

#include "3-canvas/png_file.h"
#include "5-os/whole_file.h"

namespace particulas {

bool write_png(PictureView picture, const std::string& path, std::string* why) {
    const std::vector<std::uint8_t> bytes = png_bytes(picture);
    std::string reason;
    if (write_whole_file(path, bytes, &reason)) return true;
    if (why != nullptr) *why = path + ": " + reason;
    return false;
}

}  // namespace particulas
