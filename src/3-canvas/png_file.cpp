#include "3-canvas/png_file.h"

#include <array>

#include "3-canvas/zlib_stream.h"

namespace particulas {

namespace {

constexpr std::array<std::uint32_t, 256> crc_table() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> kCrcTable = crc_table();

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// Length, type, data, and the CRC of type and data.
void chunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t from = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + from, out.size() - from));
}

}  // namespace

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) c = kCrcTable[(c ^ data[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> png_bytes(PictureView picture) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const auto width = static_cast<std::size_t>(picture.width);
    const auto height = static_cast<std::size_t>(picture.height);

    std::vector<std::uint8_t> header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // Four bits a pixel, indexed colour; deflate, adaptive filters (none
    // used), no interlace.
    header.insert(header.end(), {4, 3, 0, 0, 0});
    chunk(out, "IHDR", header);
    chunk(out, "sRGB", {0});  // the VGA colours are sRGB; perceptual intent

    std::vector<std::uint8_t> palette;
    for (int c = 0; c < kColours; ++c) {
        const std::uint32_t rgb = palette_rgb(c);
        palette.insert(palette.end(), {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8),
                                       static_cast<std::uint8_t>(rgb)});
    }
    chunk(out, "PLTE", palette);

    // Each row: filter type 0, then two pixels a byte, the left one in the
    // high half; an odd width leaves the last low half 0.
    const std::size_t row_bytes = 1 + (width + 1) / 2;
    std::vector<std::uint8_t> rows(row_bytes * height);
    for (std::size_t y = 0; y < height; ++y) {
        std::uint8_t* row = rows.data() + row_bytes * y;
        const std::uint8_t* from = picture.pixels + width * y;
        row[0] = 0;
        for (std::size_t x = 0; x < width; ++x) {
            const auto nibble = static_cast<std::uint8_t>(from[x] & 0x0Fu);
            row[1 + x / 2] = static_cast<std::uint8_t>(row[1 + x / 2] | (x % 2 == 0 ? nibble << 4 : nibble));
        }
    }
    chunk(out, "IDAT", zlib_compress(rows.data(), rows.size()));
    chunk(out, "IEND", {});
    return out;
}

}  // namespace particulas
