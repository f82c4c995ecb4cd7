// The stamps of one stroke, drawn into the make-up snapshot: one stamp of the step's eraser
// picture per unit of the move. Their erasing is composed on the CPU (MakeUpStrokeProduct) into
// a small picture of what the whole stroke takes away, drawn once with the same blend. Never on screen; the stage visits
// it inside the snapshot's begin/end.
//
//   brush->setStamp(stampSprite);                      // picture, anchor, scale, blend
//   brush->setStroke(firstStampAt, stepPerStamp, count);
//   snapshot->begin(); snapshot->visitWithColorMask(brush, ColorMask::alphaOnly()); snapshot->end();
#pragma once

#include <map>
#include <vector>

#include "MakeUpStrokeProduct.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"

namespace tarnel {
class Sprite;
}

class MakeUpStrokeBrush : public tarnel::Node {
public:
    static MakeUpStrokeBrush* create();

    // Stamps look like `model` (its picture, picture rectangle, anchor, scale and blend).
    void setStamp(const tarnel::Sprite* model);
    // `count` stamps, the first with its anchor at `first` and each next one `step` further on.
    void setStroke(tarnel::Vec2 first, tarnel::Vec2 step, int count);
    // Off: every stamp is drawn whole, one after another (for comparing).
    void setComposing(bool on) { composing_ = on; }
    int stampCount() const { return count_; }
    // Quads the last draw submitted.
    int quadsLastDraw() const { return quadsLastDraw_; }

    void draw(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld) override;

private:
    MakeUpStrokeBrush() = default;
    // The composer of a stamp picture's strokes, made once per picture.
    MakeUpStrokeProduct& productOf(tarnel::Texture2D* texture);
    // Composes the stroke and draws it; false when it cannot (the stamps are then drawn whole).
    bool drawComposed(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld);
    void drawWhole(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld);
    // Where stamp k lands in the target.
    tarnel::Rect stampRect(const tarnel::AffineTransform& nodeToWorld, int k) const;
    // A picture at least w x h for what a stroke takes away (grown, never shrunk).
    tarnel::Texture2D* erasingPicture(int w, int h);

    tarnel::RefPtr<tarnel::Texture2D> texture_;
    tarnel::Rect textureRect_;
    tarnel::Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    tarnel::BlendFunc blend_{};
    tarnel::Vec2 first_, step_;
    int count_ = 0;
    bool composing_ = true;
    int quadsLastDraw_ = 0;
    // Kept with the picture each was made from.
    std::map<const tarnel::Texture2D*, std::pair<tarnel::RefPtr<tarnel::Texture2D>, MakeUpStrokeProduct>> products_;
    tarnel::RefPtr<tarnel::Texture2D> erasing_;
    std::vector<tarnel::Quad> quads_;
};
