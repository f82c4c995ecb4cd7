// A node that plays a skeleton and draws its region attachments with the atlas pages.
//
// The skeleton's origin is the node's origin (content size 0). A skeleton or atlas that
// cannot be loaded gives an empty node: it draws nothing and every animation call is ignored
// (the loader has logged why). Animations advance in update(dt) while the node is running.
//
//   auto* girl = SkeletonAnimation::createWithFile("skeletons/girl.json", "skeletons/girl.atlas", 0.5f);
//   girl->setAnimation(0, "idle", true);
//   girl->addAnimation(0, "wave", false, 2.0f);
//   layer->addChild(girl);
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tarnel/base/RefPtr.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/SkeletonData.h"
#include "tarnel/scene/SkeletonPose.h"

namespace tarnel {

class SkeletonAnimation : public Node {
public:
    // Never null: unloadable files give an empty node.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                             float scale = 1);
    // For skeletons already read; page textures come from the TextureCache by page path.
    static SkeletonAnimation* createWithData(std::shared_ptr<const SkeletonData> data);

    bool initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale);
    bool initWithData(std::shared_ptr<const SkeletonData> data);

    // True when nothing could be loaded.
    bool isEmpty() const { return !pose_; }

    bool setAnimation(int track, const std::string& name, bool loop);
    bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track = 0);
    void setToSetupPose();
    void setTimeScale(float scale);
    float getTimeScale() const;
    const AnimationData* findAnimation(const std::string& name) const;
    const TrackEntry* getCurrent(int track = 0) const;

    // Null for an empty node.
    const SkeletonPose* pose() const { return pose_.get(); }

    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

protected:
    SkeletonAnimation() = default;

private:
    std::unique_ptr<SkeletonPose> pose_;
    std::vector<RefPtr<Texture2D>> pages_;  // by atlas page index; null when a page is missing
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    std::vector<Quad> quads_;  // reused between frames
};

}  // namespace tarnel
