// A frame animation: pictures with their delays, played by Animate.
//
// Each frame shows for `delayUnits * delayPerUnit` seconds; the whole list plays `loops`
// times. A frame whose picture could not be loaded keeps its time but leaves the picture
// as it was (the texture cache has already logged the file).
//
//   auto* walk = Animation::createWithFiles({"walk1.png", "walk2.png", "walk3.png"}, 0.1f);
//   walk->setRestoreOriginalFrame(true);
//   sprite->runAction(Animate::create(walk));
#pragma once

#include <string>
#include <vector>

#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Texture2D.h"

namespace tarnel {

struct AnimationFrame {
    RefPtr<Texture2D> texture;  // null: keep the picture shown before
    float delayUnits = 1;
};

class Animation : public Ref {
public:
    static Animation* create();
    static Animation* create(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops = 1);
    // Each file through the texture cache, one frame each.
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerFrame,
                                      unsigned loops = 1);
    bool init(std::vector<AnimationFrame> frames, float delayPerUnit, unsigned loops);

    void addFrame(Texture2D* texture, float delayUnits = 1);
    void addFrameWithFile(const std::string& file, float delayUnits = 1);

    const std::vector<AnimationFrame>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delayPerUnit_; }
    void setDelayPerUnit(float seconds);
    unsigned getLoops() const { return loops_; }
    void setLoops(unsigned loops) { loops_ = loops; }
    // Whether Animate puts the picture it started with back when it stops.
    bool getRestoreOriginalFrame() const { return restoreOriginalFrame_; }
    void setRestoreOriginalFrame(bool restore) { restoreOriginalFrame_ = restore; }

    float getTotalDelayUnits() const;
    // One pass through the frames, in seconds.
    float getDuration() const { return getTotalDelayUnits() * delayPerUnit_; }

    Animation* clone() const;

private:
    std::vector<AnimationFrame> frames_;
    float delayPerUnit_ = 0.1f;
    unsigned loops_ = 1;
    bool restoreOriginalFrame_ = false;
};

}  // namespace tarnel
