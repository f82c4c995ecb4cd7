/*
 * Turns elapsed time into a frame index and swaps the target's picture when that index changes.
 * init() converts the frame delays into start times within one loop, and both update() and
 * updateElapsed() go through showAt(), which searches those times and calls show(). Timing and
 * loop count are fixed in init(): frames or delays changed in the Animation later do not alter
 * this run, though textures are read from it as they are shown.
 */
#include "tarnel/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "tarnel/actions/TextureSwappable.h"
#include "tarnel/base/Log.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
    if (!animation) {
        log("actions: Animate needs an animation");
        return false;
    }
    animation_ = animation;
    // A loop count of 0 plays once.
    loops_ = std::max(1u, animation->getLoops());
    starts_.clear();
    double units = 0;
    for (const AnimationFrame& frame : animation->getFrames()) {
        // Delays of 1, 2 and 1 units at 0.1 s give starts 0, 0.1 and 0.3 and a loop of 0.4 s.
        starts_.push_back(units * animation->getDelayPerUnit());
        units += frame.delayUnits;
    }
    loopDuration_ = units * animation->getDelayPerUnit();
    return initWithDuration(loopDuration_ * loops_);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    swappable_ = dynamic_cast<TextureSwappable*>(target);
    shownStep_ = -1;
    shownFrame_ = -1;
    if (!swappable_) {
        log("actions: %s cannot show animation frames, Animate only waits", nodeClassName(*target).c_str());
        return;
    }
    original_ = swappable_->getTexture();
    if (!starts_.empty()) {
        // Marks frame 0 of the first loop as shown, so showAt() does not set it again.
        shownStep_ = 0;
        show(0);
    }
}

void Animate::show(int frame) {
    shownFrame_ = frame;
    if (Texture2D* texture = animation_->getFrames()[static_cast<size_t>(frame)].texture.get()) {
        swappable_->setTexture(texture);
    }
}

void Animate::update(float t) { showAt(static_cast<double>(t) * duration_, boundarySlack(), t >= 1); }

void Animate::updateElapsed(double elapsed) { showAt(elapsed, stepSlack_, elapsed >= duration_); }

void Animate::showAt(double time, double slack, bool atEnd) {
    if (!target_ || !swappable_ || starts_.empty()) return;
    const long long frames = static_cast<long long>(starts_.size());
    long long loop = loops_ - 1;
    long long frame = frames - 1;
    // The end, or a loop without length, goes straight to the last frame of the last loop and does
    // not depend on rounding.
    if (!atEnd && loopDuration_ > 0) {
        // A frame begins on the frame whose time plus the slack passes its start.
        time = std::max(0.0, time) + slack;
        // The limit is needed because the slack can push the time past the end of the last loop.
        loop = std::min<long long>(static_cast<long long>(time / loopDuration_), loops_ - 1);
        const double within = time - static_cast<double>(loop) * loopDuration_;
        // Finds the first start not below `within`; the frame before it is due. With starts 0, 0.1
        // and 0.3, a loop of 0.4 s, two loops and no slack, 0.55 s is loop 1 with 0.15 s within,
        // so frame 1 and step 1 * 3 + 1 = 4. At exactly 0 the search gives index 0, hence the max.
        const auto after = std::lower_bound(starts_.begin(), starts_.end(), within);
        frame = std::max<long long>(0, (after - starts_.begin()) - 1);
    }
    const long long stepIndex = loop * frames + frame;
    if (stepIndex == shownStep_) return;
    shownStep_ = stepIndex;
    show(static_cast<int>(frame));
}

void Animate::stop() {
    // Must precede the reset of swappable_ and original_, which it uses.
    if (target_ && swappable_ && animation_->getRestoreOriginalFrame()) swappable_->setTexture(original_.get());
    swappable_ = nullptr;
    original_.reset();
    ActionInterval::stop();
}

// Copies the Animation too, so later changes to one do not reach the other.
Animate* Animate::clone() const { return create(animation_->clone()); }

Animate* Animate::reverse() const {
    std::vector<AnimationFrame> frames(animation_->getFrames().rbegin(), animation_->getFrames().rend());
    Animation* reversed = Animation::create(std::move(frames), animation_->getDelayPerUnit(), animation_->getLoops());
    reversed->setRestoreOriginalFrame(animation_->getRestoreOriginalFrame());
    return create(reversed);
}

}  // namespace tarnel
