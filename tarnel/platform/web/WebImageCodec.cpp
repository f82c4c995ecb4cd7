// PNG through a JS library (tarnel_codec: fast-png), synchronously, as the game asks for a
// picture and needs it now; PNG out goes through a canvas.
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>

#include "tarnel/base/Log.h"
#include "tarnel/platform/web/WebBridge.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {
namespace {

// The casts come before the shifts because a byte of 128 or more shifted by 24 would not fit in a
// signed int.
uint32_t bigEndian32(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | static_cast<uint32_t>(at[1]) << 16 | static_cast<uint32_t>(at[2]) << 8 | at[3];
}

// Refuses from the header a picture too large to hold, before any pixel memory exists.
bool headerAllows(std::span<const uint8_t> data, const std::string& nameForLog) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    static constexpr uint8_t kHeader[4] = {'I', 'H', 'D', 'R'};
    // 24 bytes reach just past the height: 8 of signature, 4 of length, 4 of type, then 4 each for
    // width and height. The size test comes first so that the comparisons and the reads below stay
    // in range.
    if (data.size() < 24 || !std::equal(std::begin(kSignature), std::end(kSignature), data.begin()) ||
        !std::equal(std::begin(kHeader), std::end(kHeader), data.begin() + 12)) {
        log("image: cannot decode %s: not a PNG", nameForLog.c_str());
        return false;
    }
    const uint32_t width = bigEndian32(data.data() + 16);
    const uint32_t height = bigEndian32(data.data() + 20);
    if (width == 0 || height == 0 || width > static_cast<uint32_t>(kMaxImageSide) ||
        height > static_cast<uint32_t>(kMaxImageSide)) {
        log("image: %s is %u x %u, refused (at most %d on a side)", nameForLog.c_str(), width, height, kMaxImageSide);
        return false;
    }
    return true;
}

}  // namespace

std::optional<Image> decodePng(std::span<const uint8_t> data, const std::string& nameForLog) {
    if (!headerAllows(data, nameForLog)) return std::nullopt;
    int width = 0;
    int height = 0;
    // Zero-filled, so the log line prints an empty reason if none is written.
    std::array<char, 160> why{};
    auto* pixels = static_cast<uint8_t*>(
        tarnel_web_decode_png(data.data(), data.size(), &width, &height, why.data(), why.size()));
    if (!pixels) {
        log("image: cannot decode %s: %s", nameForLog.c_str(), why.data());
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    // The size is the one the browser side reported, not the header's. The pixels are copied
    // because the buffer came from malloc and has to be freed here.
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    std::free(pixels);
    return image;
}

bool encodePng(const Image& image, std::vector<uint8_t>& out) {
    // The browser side receives only a pointer and the two sides, so the buffer must hold exactly
    // that many pixels.
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return false;
    // Works on a copy, since the caller's picture must keep its premultiplied form.
    Image straight = image;
    if (straight.premultiplied) {
        for (size_t i = 0; i < straight.rgba.size(); i += 4) {
            const unsigned a = straight.rgba[i + 3];
            for (size_t c = 0; c < 3; ++c) {
                // Divides the alpha back out, rounded to nearest: colour 64 at alpha 128 gives (64
                // * 255 + 64) / 128 = 128. Alpha 0 is kept away from the division, and a colour
                // larger than its alpha is held at 255.
                straight.rgba[i + c] = a == 0 ? 0 : static_cast<uint8_t>(std::min(255u, (straight.rgba[i + c] * 255u + a / 2) / a));
            }
        }
        straight.premultiplied = false;
    }
    int length = 0;
    auto* png = static_cast<uint8_t*>(tarnel_web_encode_png(straight.rgba.data(), image.width, image.height, &length));
    if (!png) return false;
    out.assign(png, png + length);
    std::free(png);
    // An empty result counts as failure, though `out` has been replaced by then; the earlier
    // failures leave it untouched.
    return length > 0;
}

}  // namespace tarnel
