// Plays an Animation on a node that can swap its picture (a TextureSwappable, such as Sprite).
//
// The first frame shows as soon as Animate starts, each frame for its delay; when the
// animation asks for it, the picture the node had before comes back when Animate stops.
// On a node that cannot swap pictures it logs one line and only takes its time.
//
//   auto* blink = Animation::createWithFiles({"eyes_open.png", "eyes_shut.png"}, 0.15f, 3);
//   face->runAction(Animate::create(blink));
#pragma once

#include <vector>

#include "tarnel/actions/Action.h"
#include "tarnel/actions/Animation.h"
#include "tarnel/base/RefPtr.h"

namespace tarnel {

class TextureSwappable;

class Animate : public ActionInterval {
public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;
    // The frames in the opposite order.
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last, or -1 before any.
    int getCurrentFrameIndex() const { return shownFrame_; }

protected:
    void updateElapsed(double elapsed) override;

private:
    // Shows the frame due `time` seconds in (the last one at the end), a boundary counting `slack` early.
    void showAt(double time, double slack, bool atEnd);
    void show(int frame);

    RefPtr<Animation> animation_;
    std::vector<double> starts_;  // seconds into one loop at which each frame begins
    double loopDuration_ = 0;
    unsigned loops_ = 1;
    TextureSwappable* swappable_ = nullptr;  // the target, when it can swap pictures
    RefPtr<Texture2D> original_;
    long long shownStep_ = -1;  // loop * frames + frame shown last
    int shownFrame_ = -1;
};

}  // namespace tarnel
