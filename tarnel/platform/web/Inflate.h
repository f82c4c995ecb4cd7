// DEFLATE decompression in plain C++, for the browser build, which has no zlib: PNG picture data
// (a zlib stream) and a particle list's packed picture (gzip or zlib).
//
//   auto bytes = inflateStream(packed, InflateWrapper::Detect, 4u << 20);   // nullopt when broken
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tarnel {

enum class InflateWrapper {
    Zlib,    // a two-byte header and an Adler-32 check
    Gzip,    // a gzip member with its CRC-32 and length check
    Detect,  // gzip when it starts with the gzip magic, else zlib
};

// The whole stream unpacked and its check verified; nullopt when the data is broken, truncated,
// or unpacks to more than `maxBytes`.
std::optional<std::vector<uint8_t>> inflateStream(std::span<const uint8_t> packed, InflateWrapper wrapper,
                                                  size_t maxBytes);

// CRC-32 as gzip and PNG use it, continued from `crc` (0 to start).
uint32_t crc32Of(std::span<const uint8_t> bytes, uint32_t crc = 0);

}  // namespace tarnel
