/*
 * Moves a node along a line, with or without hops, by writing a position computed from the
 * progress t on each update. start_ is the base, delta_ the whole offset and previous_ the
 * position this action last wrote; any gap between previous_ and the node's real position is
 * folded into start_ before the next write. startWithTarget must run before update, as it sets
 * these. The To variants work out delta_ at that point and leave the rest to their By base.
 */
#include "tarnel/actions/MoveActions.h"

#include <cmath>

#include "tarnel/scene/Node.h"

namespace tarnel {

namespace {
// Follows whatever else moved the node since the last update, so moves add up.
Vec2 shiftedStart(Node* target, Vec2 start, Vec2 previous) { return start + (target->getPosition() - previous); }
}  // namespace

// --- MoveBy / MoveTo ---------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // With start (0, 0) and delta (100, 0), t = 0.5 writes (50, 0). If something then lifts the
    // node to (50, 10), the next update moves start_ to (0, 10) and the move ends at (100, 10).
    start_ = shiftedStart(target_, start_, previous_);
    const Vec2 position = start_ + delta_ * t;
    target_->setPosition(position);
    previous_ = position;
}

MoveBy* MoveBy::clone() const { return create(duration_, delta_); }
MoveBy* MoveBy::reverse() const { return create(duration_, -delta_); }

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Measured on each start, so a second run from another place still ends at end_.
    delta_ = end_ - target->getPosition();
}

MoveTo* MoveTo::clone() const { return create(duration_, end_); }

// --- JumpBy / JumpTo ---------------------------------------------------------------------------

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, unsigned jumps) {
    return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Vec2& delta, float height, unsigned jumps) {
    delta_ = delta;
    height_ = height;
    jumps_ = jumps;
    return initWithDuration(duration);
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}

void JumpBy::update(float t) {
    if (!target_) return;
    // Each hop is a parabola over its share of the time, peaking at `height` halfway.
    const float frac = std::fmod(t * static_cast<float>(jumps_), 1.0f);
    // 4 * frac * (1 - frac) is 0 at both ends of a hop and 1 in the middle. With 2 jumps, t = 0.25
    // gives frac 0.5 and the full height, and t = 1 gives frac 0, back on the line.
    const float hop = height_ * 4 * frac * (1 - frac);
    start_ = shiftedStart(target_, start_, previous_);
    const Vec2 position = start_ + Vec2(delta_.x * t, delta_.y * t + hop);
    target_->setPosition(position);
    previous_ = position;
}

JumpBy* JumpBy::clone() const { return create(duration_, delta_, height_, jumps_); }
// Only the offset is negated; the height keeps its sign, so the way back hops to the same side.
JumpBy* JumpBy::reverse() const { return create(duration_, -delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, unsigned jumps) {
    return createAutoreleased<JumpTo>(duration, position, height, jumps);
}

bool JumpTo::init(float duration, const Vec2& position, float height, unsigned jumps) {
    end_ = position;
    return JumpBy::init(duration, Vec2(), height, jumps);
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    delta_ = end_ - target->getPosition();
}

JumpTo* JumpTo::clone() const { return create(duration_, end_, height_, jumps_); }

}  // namespace tarnel
