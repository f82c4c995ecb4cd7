// The stamps of one stroke, drawn into the make-up snapshot: one stamp of the step's eraser
// picture per unit of the move, each drawn only where it can still change the snapshot
// (MakeUpStrokeCells). Never on screen; the stage visits it inside the snapshot's begin/end.
//
//   brush->setStamp(stampSprite);                      // picture, anchor, scale, blend
//   brush->setStroke(firstStampAt, stepPerStamp, count);
//   snapshot->begin(); snapshot->visitWithColorMask(brush, ColorMask::alphaOnly()); snapshot->end();
#pragma once

#include <map>
#include <vector>

#include "MakeUpStrokeCells.h"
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
    // Off: every stamp is drawn whole (the same picture, for comparing).
    void setCulling(bool on) { culling_ = on; }
    int stampCount() const { return count_; }
    // Quads the last draw submitted.
    int quadsLastDraw() const { return quadsLastDraw_; }

    void draw(tarnel::Renderer& renderer, const tarnel::AffineTransform& nodeToWorld) override;

private:
    MakeUpStrokeBrush() = default;
    MakeUpStrokeCells& cellsFor(tarnel::Texture2D* texture);

    tarnel::RefPtr<tarnel::Texture2D> texture_;
    tarnel::Rect textureRect_;
    tarnel::Vec2 anchor_;
    float scaleX_ = 1, scaleY_ = 1;
    tarnel::BlendFunc blend_{};
    tarnel::Vec2 first_, step_;
    int count_ = 0;
    bool culling_ = true;
    int quadsLastDraw_ = 0;
    // One analysis per stamp picture, kept with the picture it was made from.
    std::map<const tarnel::Texture2D*, std::pair<tarnel::RefPtr<tarnel::Texture2D>, MakeUpStrokeCells>> cells_;
    std::vector<tarnel::Quad> quads_;
};
