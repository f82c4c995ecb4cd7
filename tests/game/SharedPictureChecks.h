// What the sharing tests read back: the picture the last share saved ("Image_Save.png" in the
// writable folder) decoded, whether the file kept its alpha channel, and its colour at a point
// of the stage layer; and PNG bytes of one colour for the pictures such tests put on a stage.
//
//   const auto saved = sharedpicture::read();
//   ASSERT_TRUE(saved);
//   EXPECT_EQ(sharedpicture::at(saved->image, {20, 10}).r, 250);
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/PlatformTestSupport.h"
#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/ImageCodec.h"

namespace sharedpicture {

inline constexpr const char* kFile = "Image_Save.png";

struct Saved {
    tarnel::Image image;
    bool withAlpha = false;  // the file's own colour type, which decoding to RGBA hides
};

// Null when nothing was saved or the file is no PNG.
inline std::optional<Saved> read() {
    const auto bytes = tarnel::FileUtils::instance().getDataFromWritableFile(kFile);
    if (!bytes) return std::nullopt;
    auto image = tarnel::decodePng(*bytes, kFile);
    if (!image) return std::nullopt;
    // The colour type in the header: 4 grey and alpha, 6 RGBA.
    constexpr size_t kColourType = 25;
    const bool alpha = bytes->size() > kColourType && ((*bytes)[kColourType] == 4 || (*bytes)[kColourType] == 6);
    return Saved{std::move(*image), alpha};
}

// The colour at a point of the stage layer (its points are the picture's pixels, y up).
inline tarnel::Color4B at(const tarnel::Image& picture, tarnel::Vec2 p) {
    const uint8_t* px = picture.pixel(static_cast<int>(p.x), picture.height - 1 - static_cast<int>(p.y));
    return {px[0], px[1], px[2], px[3]};
}

inline std::string solidPng(tarnel::Color4B colour, int width, int height) {
    std::vector<uint8_t> png;
    tarnel::encodePng(tarnel::testing::solidImage(width, height, colour), png);
    return {png.begin(), png.end()};
}

}  // namespace sharedpicture
