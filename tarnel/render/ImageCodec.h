// PNG in and out.
//
//   auto image = decodePng(bytes, "splash.png");   // std::nullopt + one log line when unusable
//   std::vector<uint8_t> png; encodePng(image, png);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "tarnel/render/Image.h"

namespace tarnel {

// Straight (not premultiplied) RGBA out. Refuses truncated or malformed data and pictures
// over kMaxImageSide on a side; `nameForLog` names the file in the log line.
std::optional<Image> decodePng(std::span<const uint8_t> data, const std::string& nameForLog);
// Writes RGBA with alpha; un-premultiplies first when the image is premultiplied.
bool encodePng(const Image& image, std::vector<uint8_t>& out);

}  // namespace tarnel
