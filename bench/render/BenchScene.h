// The frame the render benchmark draws, described once so every renderer draws the same thing:
// a full-screen background, 212 rotated tinted sprites of one picture, 500 small bubbles of
// another and 40 mixed sprites from an atlas (half of them additive). Design space is 1280 x 720, y up.
#pragma once

#include <cstdint>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/Renderer.h"

namespace benchscene {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

enum Picture : int { kBackground, kStar, kBubble, kAtlas, kPictureCount };

struct SpriteSpec {
    Picture picture = kStar;
    tarnel::Vec2 centre;
    tarnel::Size size;
    float rotation = 0;                 // degrees clockwise
    tarnel::Color3B tint;
    uint8_t opacity = 255;
    tarnel::BlendFunc blend = tarnel::BlendFunc::premultiplied();
    tarnel::Rect uv{0, 0, 1, 1};        // part of the picture, v = 0 at its top row
};

// Premultiplied pictures, indexed by Picture.
std::vector<tarnel::Image> makePictures();
// Back to front.
std::vector<SpriteSpec> makeScene();
// Sum of the sprites' areas in pixels (what the fill-limit run covers).
double coveredArea(const std::vector<SpriteSpec>& scene);
// The sprite's quad as a sprite node would submit it.
tarnel::Quad quadFor(const SpriteSpec& sprite);

}  // namespace benchscene
