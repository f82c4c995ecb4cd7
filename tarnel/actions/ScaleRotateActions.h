// Scaling and rotating a node, to a value or by an amount.
//
// They start from the node's value when they start. RotateTo turns the short way: the
// difference is taken into -180..180 (exactly 180 turns clockwise, -180 anticlockwise)
// and the node ends at the asked angle.
//
//   node->runAction(ScaleTo::create(0.2f, 1.2f));
//   node->runAction(ScaleBy::create(0.2f, 2.0f, 0.5f));
//   node->runAction(RotateTo::create(0.3f, 10));   // from 350: +20 degrees
#pragma once

#include "tarnel/actions/Action.h"

namespace tarnel {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ScaleTo* clone() const override;

protected:
    float argX_ = 1, argY_ = 1;  // the end scale (ScaleBy: the factors)
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the scale it starts from.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    ScaleBy* clone() const override;
    // Divides again; a zero factor has no reverse.
    ScaleBy* reverse() const override;
};

// To `degrees` (clockwise), the short way round.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateTo* clone() const override;

    // The turn from `from` to `to`, in -180..180.
    static float shortestTurn(float from, float to);

private:
    float end_ = 0;
    float start_ = 0;
    float turn_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    RotateBy* clone() const override;
    RotateBy* reverse() const override;

private:
    float turn_ = 0;
    float start_ = 0;
};

}  // namespace tarnel
