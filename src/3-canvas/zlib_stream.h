// Bytes compressed as a zlib stream (RFC 1950) holding one deflate block
// (RFC 1951) with the fixed Huffman codes: LZ77 matches of 3 to 258 bytes
// found over a 32 KiB window by a hash of three bytes.  For the screen's
// pictures, which are mostly long runs, that does about as well as zlib's
// own dynamic codes.  The bytes depend on the input alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace particulas {

std::vector<std::uint8_t> zlib_compress(const std::uint8_t* data, std::size_t size);

// The zlib stream's checksum of the uncompressed bytes.
std::uint32_t adler32(const std::uint8_t* data, std::size_t size);

}  // namespace particulas
