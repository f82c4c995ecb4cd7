// A decoded picture in memory: RGBA8 rows, top row first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tarnel {

struct Image {
    int width = 0;
    int height = 0;
    bool premultiplied = false;   // true once colour has been multiplied by alpha
    std::vector<uint8_t> rgba;    // width * height * 4 bytes, rows top-down

    bool empty() const { return width <= 0 || height <= 0; }
    const uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
    uint8_t* pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// Largest side the engine accepts for any picture.
inline constexpr int kMaxImageSide = 8192;

// Multiplies colour by alpha in place (no-op when already premultiplied).
void premultiplyAlpha(Image& image);

// What a screen shows of a frame read back from it: the colours as drawn, fully opaque. A window
// ignores the alpha left in its framebuffer (straight-alpha blends leave it below one where they
// fade), so a shot keeps the colours as they are instead of dividing them by that alpha.
Image asShownOnScreen(Image frame);

}  // namespace tarnel
