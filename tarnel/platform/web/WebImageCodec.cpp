// PNG through the browser's own decoder: every picture in the packed resources was decoded
// before main, and is found here by its bytes. Any other picture (embedded in a particle list,
// written at run time) is decoded here and now by our own decoder. PNG out goes through a canvas.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tarnel/base/Log.h"
#include "tarnel/platform/web/PngDecoder.h"
#include "tarnel/platform/web/WebBridge.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {

std::optional<Image> decodePng(std::span<const uint8_t> data, const std::string& nameForLog) {
    int width = 0;
    int height = 0;
    auto* pixels = static_cast<uint8_t*>(tarnel_web_picture(data.data(), data.size(), &width, &height));
    if (!pixels) {
        std::string why;
        auto image = decodePngPixels(data, why);
        if (!image) log("image: cannot decode %s: %s", nameForLog.c_str(), why.c_str());
        return image;
    }
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        log("image: %s is %d x %d, refused", nameForLog.c_str(), width, height);
        std::free(pixels);
        return std::nullopt;
    }
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(pixels, pixels + static_cast<size_t>(width) * height * 4);
    std::free(pixels);
    return image;
}

bool encodePng(const Image& image, std::vector<uint8_t>& out) {
    if (image.empty() || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4) return false;
    Image straight = image;
    if (straight.premultiplied) {
        for (size_t i = 0; i < straight.rgba.size(); i += 4) {
            const unsigned a = straight.rgba[i + 3];
            for (size_t c = 0; c < 3; ++c) {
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
    return length > 0;
}

}  // namespace tarnel
