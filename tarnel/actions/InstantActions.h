// Actions that act once, at their moment: visibility, callbacks, placing, flipping, removal.
//
// On their own they act on the first frame after they are run; inside a Sequence or Repeat
// they act exactly when the container reaches them.
//
//   node->runAction(Sequence::create(DelayTime::create(0.5f),
//                                    CallFunc::create([] { log("half a second"); }),
//                                    Hide::create(), RemoveSelf::create()));
#pragma once

#include <functional>

#include "tarnel/actions/Action.h"
#include "tarnel/base/Geometry.h"

namespace tarnel {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float t) override;
    Show* clone() const override;
    ActionInstant* reverse() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float t) override;
    Hide* clone() const override;
    ActionInstant* reverse() const override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float t) override;
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
};

// Calls a function; its reverse calls it too.
class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    bool init(std::function<void()> function);
    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;
    bool callsOut() const override { return true; }

private:
    std::function<void()> function_;
};

// Calls a function with the target node.
class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> function);
    bool init(std::function<void(Node*)> function);
    void update(float t) override;
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override;
    bool callsOut() const override { return true; }

private:
    std::function<void(Node*)> function_;
};

// Sets the position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);
    void update(float t) override;
    Place* clone() const override;

private:
    Vec2 position_;
};

// Mirrors a Flippable target horizontally (true) or back (false).
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flipped);
    bool init(bool flipped);
    void update(float t) override;
    FlipX* clone() const override;
    FlipX* reverse() const override;

private:
    bool flipped_ = false;
};

// Mirrors a Flippable target vertically (true) or back (false).
class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flipped);
    bool init(bool flipped);
    void update(float t) override;
    FlipY* clone() const override;
    FlipY* reverse() const override;

private:
    bool flipped_ = false;
};

// Removes the target from its parent (with cleanup: its actions and timers stop).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);
    void update(float t) override;
    RemoveSelf* clone() const override;

private:
    bool cleanup_ = true;
};

}  // namespace tarnel
