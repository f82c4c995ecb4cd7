/*
 * Holds the frames and timing that Animate plays, and repairs unusable delays instead of refusing
 * them. Frame delays are checked in init() and addFrame(), the unit length in setDelayPerUnit(),
 * so the durations computed from them start from finite, non-negative numbers.
 */
#include "tarnel/actions/Animation.h"

#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/render/TextureCache.h"

namespace tarnel {

Animation* Animation::create() { return createAutoreleased<Animation>(std::vector<AnimationFrame>{}, 0.1f, 1u); }

Animation* Animation::create(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops) {
    return createAutoreleased<Animation>(std::move(frames), delayPerUnit, loops);
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerFrame, unsigned loops) {
    Animation* animation = create({}, delayPerFrame, loops);
    for (const std::string& file : files) animation->addFrameWithFile(file);
    return animation;
}

bool Animation::init(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops) {
    frames_ = std::move(frames);
    for (AnimationFrame& frame : frames_) {
        // Written as a negated comparison so that NaN, for which >= is false, is caught too;
        // isfinite() catches infinity. Zero passes: such a frame takes no time.
        if (!(frame.delayUnits >= 0) || !std::isfinite(frame.delayUnits)) {
            log("animation: frame delay %g is not usable, using 1", static_cast<double>(frame.delayUnits));
            frame.delayUnits = 1;
        }
    }
    // Goes through the setter so that creation and later changes share one check.
    setDelayPerUnit(delayPerUnit);
    loops_ = loops;
    return true;
}

void Animation::setDelayPerUnit(float seconds) {
    if (!(seconds >= 0) || !std::isfinite(seconds)) {
        log("animation: delay %g is not usable, using 0.1", static_cast<double>(seconds));
        seconds = 0.1f;
    }
    delayPerUnit_ = seconds;
}

void Animation::addFrame(Texture2D* texture, float delayUnits) {
    // The same rule as in init(), but without a log line.
    if (!(delayUnits >= 0) || !std::isfinite(delayUnits)) delayUnits = 1;
    frames_.push_back(AnimationFrame{texture, delayUnits});
}

void Animation::addFrameWithFile(const std::string& file, float delayUnits) {
    addFrame(TextureCache::instance().addImage(file), delayUnits);
}

float Animation::getTotalDelayUnits() const {
    float total = 0;
    for (const AnimationFrame& frame : frames_) total += frame.delayUnits;
    return total;
}

Animation* Animation::clone() const {
    // The frame list is copied while the textures are shared by reference. The restore flag is set
    // separately because create() does not take it.
    Animation* copy = create(frames_, delayPerUnit_, loops_);
    copy->setRestoreOriginalFrame(restoreOriginalFrame_);
    return copy;
}

}  // namespace tarnel
