// Shows part of a sprite, growing with a percentage: health bars, loading bars.
//
// Bar type: along each axis the visible share is 1 - rate * (1 - percentage / 100) of the
// sprite (rate from setBarChangeRate, 0 = that axis always full, 1 = it follows the
// percentage), and the midpoint (fractions of the sprite, y up) is where the bar grows from:
// midpoint (0, y) grows rightwards from the left edge, (1, y) leftwards, (0.5, y) both ways.
// The visible part is drawn as one quad with matching texture coordinates, with the sprite's
// texture, blend function, flips and this timer's own opacity and tint.
// Radial type: a sector around the midpoint, starting straight up and sweeping clockwise
// (counter-clockwise when reversed) through percentage / 100 of a full turn, clipped to the
// sprite; drawn as a fan of triangles (quads whose top corners coincide).
//
//   auto* bar = ProgressTimer::create(Sprite::create("bar_fill.png"));
//   bar->setMidpoint(Vec2(0, 0.5f));
//   bar->setBarChangeRate(Vec2(1, 0));
//   bar->runAction(ProgressTo::create(2.0f, 100));
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "tarnel/actions/Action.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/Sprite.h"

namespace tarnel {

enum class ProgressTimerType : uint8_t { Bar, Radial };

class ProgressTimer : public Node {
public:
    // Null sprite: a timer that draws nothing.
    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }
    void setType(ProgressTimerType type) { type_ = type; }
    ProgressTimerType getType() const { return type_; }

    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return percentage_; }
    // Each component clamped to 0..1.
    void setMidpoint(Vec2 midpoint);
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate);
    Vec2 getBarChangeRate() const { return barChangeRate_; }
    // Radial only: sweep counter-clockwise.
    void setReverseDirection(bool reverse) { reverseDirection_ = reverse; }
    bool isReverseDirection() const { return reverseDirection_; }

    // The visible part of the sprite as fractions of it (y up): {min corner, max corner}.
    Rect visibleFraction() const;
    // Radial: the outline of the visible sector after the midpoint, as fractions of the sprite:
    // the start straight up, the corners passed, the end of the sweep. Empty at 0 %.
    std::vector<Vec2> radialOutline() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    ProgressTimer() = default;

private:
    void drawBar(Renderer& renderer, const AffineTransform& nodeToWorld);
    void drawRadial(Renderer& renderer, const AffineTransform& nodeToWorld);

    RefPtr<Sprite> sprite_;  // drawn by the timer, not a child
    ProgressTimerType type_ = ProgressTimerType::Bar;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
    bool reverseDirection_ = false;
    std::vector<Quad> fan_;  // reused by radial drawing
};

// Moves a progress timer's percentage from `from` to `to` over the duration.
class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    bool init(float duration, float fromPercentage, float toPercentage);

    // Targets that are not progress timers are left alone.
    void update(float t) override;
    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;

protected:
    float from_ = 0;
    float to_ = 0;
};

// Moves a progress timer's percentage from its value when the action starts to `to`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float toPercentage);
    bool init(float duration, float toPercentage);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    ProgressTo* clone() const override;

protected:
    float from_ = 0;
    float to_ = 0;
};

}  // namespace tarnel
