// Moving a node: straight moves and parabolic hops, by an offset or to a point.
//
// Moves start from the node's position when they start. Several moves on one node add up
// (a MoveBy and a JumpBy in a Spawn walk and hop at once), and a position set by hand while
// a move runs shifts the rest of the move along with it.
//
//   node->runAction(MoveTo::create(0.5f, Vec2(200, 100)));
//   node->runAction(JumpBy::create(1.0f, Vec2(100, 0), 40, 2));   // two 40-point hops
#pragma once

#include "tarnel/actions/Action.h"
#include "tarnel/base/Geometry.h"

namespace tarnel {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    MoveBy* clone() const override;
    MoveBy* reverse() const override;

protected:
    Vec2 delta_;
    Vec2 start_;
    Vec2 previous_;
};

// Ends at `position`; the offset is taken when it starts. No reverse.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

// `jumps` hops of `height` points while moving by `delta`.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, unsigned jumps);
    bool init(float duration, const Vec2& delta, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    JumpBy* clone() const override;
    JumpBy* reverse() const override;

protected:
    Vec2 delta_;
    float height_ = 0;
    unsigned jumps_ = 1;
    Vec2 start_;
    Vec2 previous_;
};

// Hops to `position`; the offset is taken when it starts. No reverse.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& position, float height, unsigned jumps);
    bool init(float duration, const Vec2& position, float height, unsigned jumps);
    void startWithTarget(Node* target) override;
    JumpTo* clone() const override;
    JumpTo* reverse() const override { return nullptr; }

private:
    Vec2 end_;
};

}  // namespace tarnel
