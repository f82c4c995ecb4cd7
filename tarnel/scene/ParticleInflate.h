// Unpacking a particle list's embedded picture: gzip or zlib, detected from the header.
//
//   auto png = inflateBytes(packed, 4u << 20);     // std::nullopt when broken or over the limit
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace tarnel {

// Refuses output over `maxBytes`.
std::optional<std::vector<uint8_t>> inflateBytes(const std::vector<uint8_t>& packed, size_t maxBytes);

}  // namespace tarnel
