// The page's CRC-32: the PNG writer's, so that the program has one.
#include "3-canvas/png_file.h"
#include "7-web/page_api.h"

extern "C" std::uint32_t page_crc32(const std::uint8_t* data, std::size_t size) {
    return particulas::crc32(data, size);
}
