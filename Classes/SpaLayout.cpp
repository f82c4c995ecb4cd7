/*
 * Computes the coverage grid on the first call to dotPoints() and keeps it in a static array, so
 * later callers get a reference to the same points.
 */
#include "SpaLayout.h"

#include <cmath>

namespace spa_layout {

namespace {

// Twelve rows of eight points across an ellipse over the face.
std::array<tarnel::Vec2, 96> spreadOverFace() {
    constexpr float kCentreX = 528;
    constexpr float kCentreY = 455;
    constexpr float kHalfWidth = 173;
    constexpr float kHalfHeight = 186;
    constexpr int kRows = 12;
    constexpr int kColumns = 8;
    constexpr float kBottom = 275;
    constexpr float kTop = 634;
    std::array<tarnel::Vec2, 96> points{};
    for (int row = 0; row < kRows; ++row) {
        const float y = kBottom + (kTop - kBottom) * static_cast<float>(row) / (kRows - 1);
        const float v = (y - kCentreY) / kHalfHeight;
        // The row narrows with the ellipse: at y = 275, v is about -0.97 and half about 44. The
        // fmax keeps a row outside the ellipse from taking a negative root.
        const float half = kHalfWidth * std::sqrt(std::fmax(0.0f, 1 - v * v));
        for (int column = 0; column < kColumns; ++column) {
            const float u = (static_cast<float>(column) + 0.5f) / kColumns * 2 - 1;
            points[static_cast<size_t>(row * kColumns + column)] = {kCentreX + u * half, y};
        }
    }
    return points;
}

}  // namespace

const std::array<tarnel::Vec2, 96>& dotPoints() {
    static const std::array<tarnel::Vec2, 96> points = spreadOverFace();
    return points;
}

}  // namespace spa_layout
