/*
 * Draws the part of a sprite that a percentage uncovers, either as one cropped quad or as a fan of
 * triangles around the midpoint. The shape is first worked out in fractions of the sprite, by
 * visibleFraction() or radialOutline(), and only then scaled to the content size and matched with
 * texture coordinates. The sprite supplies texture, coordinates and blending, while transform and
 * colour come from the timer. The two actions at the end animate the timer purely through
 * setPercentage(), whose clamp keeps any overshoot within 0 to 100.
 */
#include "tarnel/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace tarnel {
namespace {
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    return autoreleaseIfInitialised(timer, timer->initWithSprite(sprite));
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setSprite(sprite);
    return true;
}

void ProgressTimer::setSprite(Sprite* sprite) {
    sprite_ = sprite;
    // The size is copied at this moment, so the timer does not follow a later change of the
    // sprite's size.
    setContentSize(sprite ? sprite->getContentSize() : Size());
}

void ProgressTimer::setPercentage(float percentage) { percentage_ = std::clamp(percentage, 0.0f, 100.0f); }

void ProgressTimer::setMidpoint(Vec2 midpoint) { midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y)); }

void ProgressTimer::setBarChangeRate(Vec2 rate) { barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y)); }

// At 25 % with rate (1, 0) and midpoint (0.5, 0.5) the share is (0.25, 1) and the lower corner
// (0.375, 0), so the bar covers 0.375 to 0.625 of the width at full height. Because rate, midpoint
// and percentage are all clamped, the rectangle cannot leave the sprite.
Rect ProgressTimer::visibleFraction() const {
    const float alpha = percentage_ / 100;
    const Vec2 share(1 - barChangeRate_.x * (1 - alpha), 1 - barChangeRate_.y * (1 - alpha));
    // The midpoint divides the hidden part in its own proportion, so it stays put.
    const Vec2 min(midpoint_.x * (1 - share.x), midpoint_.y * (1 - share.y));
    return Rect(min, Size(share.x, share.y));
}

// Collects the start point, the corners the sweep has passed and the end point. At 25 % around the
// centre of the sprite, clockwise, that is (0.5, 1), (1, 1) and (1, 0.5), which drawRadial() turns
// into two triangles.
std::vector<Vec2> ProgressTimer::radialOutline() const {
    const float turn = percentage_ / 100;
    if (turn <= 0) return {};
    // Work clockwise in a space mirrored in x when reversed, and mirror the points back.
    const auto mirror = [this](Vec2 p) { return reverseDirection_ ? Vec2(1 - p.x, p.y) : p; };
    const Vec2 centre = mirror(midpoint_);
    constexpr float kTwoPi = 6.28318530718f;
    const auto angleOf = [&](Vec2 p) {  // clockwise from straight up, 0..2pi
        // The arguments are x first and y second, which measures from straight up and clockwise
        // instead of from the x axis.
        float a = std::atan2(p.x - centre.x, p.y - centre.y);
        return a < 0 ? a + kTwoPi : a;
    };
    const auto edgePoint = [&](float angle) {  // where the ray from the centre leaves the square
        const Vec2 d(std::sin(angle), std::cos(angle));
        // Takes the nearest side the ray is heading for. Straight up from (0.5, 0.5) only the top
        // side counts, so t is 0.5 and the point is (0.5, 1). The small thresholds avoid dividing
        // by almost zero when the ray runs along a side, and the final clamp removes rounding
        // errors. A midpoint on a side with the ray pointing outwards gives t = 0, the midpoint
        // itself.
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - centre.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - centre.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
        return Vec2(std::clamp(centre.x + d.x * t, 0.0f, 1.0f), std::clamp(centre.y + d.y * t, 0.0f, 1.0f));
    };
    const float sweep = turn * kTwoPi;
    std::vector<std::pair<float, Vec2>> corners;
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        // A midpoint sitting on a corner has no direction towards it.
        if (corner == centre) continue;
        const float a = angleOf(corner);
        // Strict on both ends, because a corner exactly at the start or the end of the sweep is
        // already supplied by edgePoint().
        if (a > 0 && a < sweep) corners.emplace_back(a, corner);
    }
    std::sort(corners.begin(), corners.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    std::vector<Vec2> outline{mirror(edgePoint(0))};
    for (const auto& [angle, corner] : corners) outline.push_back(mirror(corner));
    outline.push_back(mirror(edgePoint(sweep)));
    return outline;
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!sprite_ || !sprite_->getTexture() || contentSize_.isEmpty()) return;
    if (type_ == ProgressTimerType::Radial) {
        drawRadial(renderer, nodeToWorld);
    } else {
        drawBar(renderer, nodeToWorld);
    }
}

void ProgressTimer::drawRadial(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const std::vector<Vec2> outline = radialOutline();
    if (outline.size() < 2) return;
    const Color4B color = displayColor();
    const auto vertex = [&](Vec2 fraction) {
        const Vec2 p = nodeToWorld.apply(Vec2(fraction.x * contentSize_.width, fraction.y * contentSize_.height));
        const Vec2 uv = sprite_->textureCoordsAt(fraction);
        return Vertex{p.x, p.y, uv.x, uv.y, color};
    };
    // The midpoint is used unmirrored, since radialOutline() has already mirrored its points back.
    const Vertex centre = vertex(midpoint_);
    fan_.clear();
    // Each neighbouring pair of outline points makes one triangle with the centre, so n points
    // give n - 1.
    for (size_t i = 0; i + 1 < outline.size(); ++i) {
        const Vertex a = vertex(outline[i]);
        const Vertex b = vertex(outline[i + 1]);
        fan_.push_back(Quad{centre, a, b, b});  // one triangle: the top corners coincide
    }
    renderer.submitQuads(sprite_->getTexture(), sprite_->getBlendFunc(), ShaderKind::TextureColor, fan_);
}

void ProgressTimer::drawBar(Renderer& renderer, const AffineTransform& nodeToWorld) {
    const Rect part = visibleFraction();
    // Empty once either axis has no share, as at 0 % with a rate of 1; with a rate of (0, 0) the
    // whole sprite shows even at 0 %.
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
    return autoreleaseIfInitialised(action, action->init(duration, fromPercentage, toPercentage));
}

bool ProgressFromTo::init(float duration, float fromPercentage, float toPercentage) {
    if (!initWithDuration(duration)) return false;
    from_ = fromPercentage;
    to_ = toPercentage;
    return true;
}

void ProgressFromTo::update(float t) {
    // The cast gives null for a missing target as well as for another kind of node, and both are
    // ignored.
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) timer->setPercentage(from_ + (to_ - from_) * t);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(getDuration(), from_, to_); }
ProgressFromTo* ProgressFromTo::reverse() const { return create(getDuration(), to_, from_); }

// --- ProgressTo -----------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float toPercentage) {
    auto* action = new ProgressTo();
    return autoreleaseIfInitialised(action, action->init(duration, toPercentage));
}

bool ProgressTo::init(float duration, float toPercentage) {
    if (!initWithDuration(duration)) return false;
    to_ = toPercentage;
    return true;
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so in a sequence the action continues from wherever
    // earlier ones left the timer.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) from_ = timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(getTarget())) timer->setPercentage(from_ + (to_ - from_) * t);
}

// The start value is not carried over, because the copy reads its own when it starts.
ProgressTo* ProgressTo::clone() const { return create(getDuration(), to_); }

}  // namespace tarnel
