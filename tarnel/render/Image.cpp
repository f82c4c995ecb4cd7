/*
 * Rewrites RGBA8 pixels and keeps the premultiplied flag in step with them.
 */
#include "tarnel/render/Image.h"

namespace tarnel {

void premultiplyAlpha(Image& image) {
    if (image.premultiplied) return;
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        const unsigned alpha = image.rgba[i + 3];
        if (alpha == 255) continue;
        // Adding 127 rounds to nearest: 3 at alpha 128 is (384 + 127) / 255 = 2, not 1.
        for (size_t c = 0; c < 3; ++c) image.rgba[i + c] = static_cast<uint8_t>((image.rgba[i + c] * alpha + 127) / 255);
    }
    image.premultiplied = true;
}

Image asShownOnScreen(Image frame) {
    for (size_t i = 3; i < frame.rgba.size(); i += 4) frame.rgba[i] = 255;
    frame.premultiplied = false;
    return frame;
}

}  // namespace tarnel
