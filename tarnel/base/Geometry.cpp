#include "tarnel/base/Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tarnel {

AffineTransform AffineTransform::rotationClockwise(float degrees) {
    if (!std::isfinite(degrees)) return identity();
    // Float math on what is left after the nearest quarter turn: right angles come out exact and
    // the rest keeps float precision.
    const float reduced = std::fmod(degrees, 360.0f);
    const float quarters = std::nearbyint(reduced / 90.0f);
    const float radians = (reduced - quarters * 90.0f) * (std::numbers::pi_v<float> / 180.0f);
    const float s = std::sin(radians);
    const float c = std::cos(radians);
    float cosine = c, sine = s;
    switch ((static_cast<int>(quarters) % 4 + 4) % 4) {
        case 1: cosine = -s; sine = c; break;
        case 2: cosine = -c; sine = -s; break;
        case 3: cosine = s; sine = -c; break;
        default: break;
    }
    // Clockwise with y up: x' = x cos + y sin, y' = -x sin + y cos.
    return {cosine, -sine, sine, cosine, 0, 0};
}

Rect AffineTransform::apply(const Rect& r) const {
    const Vec2 corners[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
                             apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::inverted() const {
    const float det = a * d - b * c;
    if (det == 0) return identity();
    const float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace tarnel
