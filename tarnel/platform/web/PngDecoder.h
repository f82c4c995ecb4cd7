// PNG to straight RGBA8 in plain C++, for pictures the browser did not decode while the game
// loaded (a picture embedded in a particle list, a file written at run time): the browser's own
// decoders only answer later, and the scene needs the picture now. Every colour type, bit depth
// and interlacing, with the native decoder's conversions (16 bits scaled, palettes and gray
// expanded, tRNS as alpha).
//
//   std::string why;
//   auto image = decodePngPixels(bytes, why);   // nullopt and `why` when unusable
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "tarnel/render/Image.h"

namespace tarnel {

// Refuses malformed or truncated data, a broken checksum of a chunk it needs, and pictures over
// kMaxImageSide on a side (from the header, before any pixel memory exists).
std::optional<Image> decodePngPixels(std::span<const uint8_t> data, std::string& why);

}  // namespace tarnel
