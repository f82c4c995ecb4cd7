#include "tarnel/scene/ProgressTimer.h"

#include <algorithm>

namespace tarnel {
namespace {
template <typename T>
T* autoreleasedOrNull(T* object, bool ok) {
    if (!ok) {
        delete object;
        return nullptr;
    }
    object->autorelease();
    return object;
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    return autoreleasedOrNull(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(Vec2 rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

Rect ProgressTimer::visibleFraction() const {
    const float alpha = percentage_ / 100;
    const Vec2 share(1 - barChangeRate_.x * (1 - alpha), 1 - barChangeRate_.y * (1 - alpha));
    // The midpoint divides the hidden part in its own proportion, so it stays put.
    const Vec2 min(midpoint_.x * (1 - share.x), midpoint_.y * (1 - share.y));
    return Rect(min, Size(share.x, share.y));
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || !sprite_->getTexture() || contentSize_.isEmpty()) return;
    const Rect part = visibleFraction();
    if (part.size.isEmpty()) return;
    // The sprite's quad, but in this timer's space and with this timer's colour.
    Quad quad = sprite_->quadForPart(nodeToWorld, part.origin, Vec2(part.getMaxX(), part.getMaxY()));
    const Color4B color = displayColor();
    for (Vertex* v : {&quad.bl, &quad.br, &quad.tl, &quad.tr}) v->color = color;
    renderer.submitQuads(sprite_->getTexture(), sprite_->getBlendFunc(), ShaderKind::TextureColor, {&quad, 1});
}

// --- ProgressFromTo -------------------------------------------------------------------------

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* action = new ProgressFromTo();
    return autoreleasedOrNull(action, action->init(duration, fromPercentage, toPercentage));
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    if (!initWithDuration(duration)) return false;
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

void ProgressFromTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

// --- ProgressTo -----------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = new ProgressTo();
    return autoreleasedOrNull(action, action->init(duration, toPercentage));
}

bool ProgressTo::init(float duration, float toPercentage) {
    if (!initWithDuration(duration)) return false;
    to_ = toPercentage;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

}  // namespace tarnel
