// The six strand pictures ("Straight_Hair_1.png" ... "Soft_Curl_Hair_2.png") side by side in one
// texture, so 212 strands in any style and flutter frame draw as one batch instead of breaking
// it wherever two neighbours show different pictures.
//
//   HairSalonAtlas atlas;
//   if (atlas.build()) sprite = tarnel::Sprite::createWithTexture(atlas.texture(), atlas.rect(style, 1));
//   else sprite = tarnel::Sprite::create(salon_hair::picture(style, 1));   // pictures of their own
//
// Each picture is still decoded once through the texture cache; the atlas is made from those
// pixels. When a picture is missing or the six differ in size there is no atlas (one log line)
// and the strands show their own pictures.
#pragma once

#include <array>

#include "HairModel.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Texture2D.h"

namespace tarnel {
class Sprite;
}

class HairSalonAtlas {
public:
    bool build();
    bool ready() const { return texture_ != nullptr; }
    tarnel::Texture2D* texture() const { return texture_.get(); }
    // The picture of a style's frame (1 or 2) in the atlas, in texels from its top-left.
    tarnel::Rect rect(salon_hair::Style style, int frame) const;
    // Makes `sprite` show the style's frame: a rectangle of the atlas, or the picture itself.
    void show(tarnel::Sprite* sprite, salon_hair::Style style, int frame) const;
    // Which style's frame (1 or 2) `sprite` shows, 0 when it shows none of them.
    int frameShown(const tarnel::Sprite* sprite, salon_hair::Style style) const;

private:
    static constexpr int kPad = 2;   // transparent texels between pictures, so filtering never bleeds
    static int slot(salon_hair::Style style, int frame);
    tarnel::RefPtr<tarnel::Texture2D> texture_;
    std::array<tarnel::Rect, 6> rects_{};
};
