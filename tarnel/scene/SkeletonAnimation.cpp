/*
 * Plays a skeleton by handing animation calls to a SkeletonPose and turning the posed slots into
 * textured quads. The init methods load one texture per atlas page and then create the pose;
 * without skeleton data there is no pose, and each method that needs one checks for that. Once the
 * node has entered, update moves the pose forward, and draw reads its slots and submits the quads
 * in batches, one batch for each run of slots on the same page.
 */
#include "tarnel/scene/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>

#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/SkeletonLoader.h"

namespace tarnel {
namespace {

// Clamps before scaling, so a colour outside 0..1 cannot wrap around in the byte; 0.5 becomes
// 127.5 and rounds to 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    auto* node = new SkeletonAnimation();
    if (!node->initWithFile(jsonFile, atlasFile, scale)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<const SkeletonData> data) {
    auto* node = new SkeletonAnimation();
    if (!node->initWithData(std::move(data))) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

bool SkeletonAnimation::initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto data = loadSkeleton(jsonFile, atlasFile, scale);
    if (!data) return Node::init();  // an empty node; the loader logged why
    return initWithData(std::make_shared<const SkeletonData>(std::move(*data)));
}

bool SkeletonAnimation::initWithData(std::shared_ptr<const SkeletonData> data) {
    if (!Node::init()) return false;
    if (!data) return true;
    // Page textures are stored at the same index as their atlas page, since draw looks them up by
    // region.page. A null texture keeps its place too. This must come before the move below, which
    // empties `data`.
    for (const AtlasPage& page : data->atlas.pages) pages_.emplace_back(TextureCache::instance().addImage(page.path));
    pose_ = std::make_unique<SkeletonPose>(std::move(data));
    return true;
}

bool SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    // False for an empty node, otherwise the pose's own answer.
    return pose_ && pose_->setAnimation(track, name, loop);
}

bool SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    return pose_ && pose_->addAnimation(track, name, loop, delay);
}

void SkeletonAnimation::clearTracks() {
    if (pose_) pose_->clearTracks();
}

void SkeletonAnimation::clearTrack(int track) {
    if (pose_) pose_->clearTrack(track);
}

void SkeletonAnimation::setToSetupPose() {
    if (pose_) pose_->setToSetupPose();
}

void SkeletonAnimation::setTimeScale(float scale) {
    if (pose_) pose_->setTimeScale(scale);
}

float SkeletonAnimation::getTimeScale() const { return pose_ ? pose_->getTimeScale() : 1.0f; }

const AnimationData* SkeletonAnimation::findAnimation(const std::string& name) const {
    return pose_ ? pose_->findAnimation(name) : nullptr;
}

const TrackEntry* SkeletonAnimation::getCurrent(int track) const { return pose_ ? pose_->getCurrent(track) : nullptr; }

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (pose_) pose_->update(dt);
}

void SkeletonAnimation::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!pose_) return;
    const SkeletonData& data = pose_->data();
    const Color4B tint = displayColor();
    quads_.clear();
    // No page yet. flush does not index pages_ with -1, because quads_ is still empty at that
    // point.
    int batchPage = -1;
    const auto flush = [&] {
        if (!quads_.empty()) {
            renderer.submitQuads(pages_[static_cast<size_t>(batchPage)].get(), blendFunc_, ShaderKind::TextureColor,
                                 quads_);
        }
        quads_.clear();
    };
    // Slots are drawn in index order, later ones on top, so quads cannot be regrouped by page.
    // Slots on pages 0, 0, 1, 0 make three submissions.
    for (size_t slot = 0; slot < pose_->slots().size(); ++slot) {
        Vec2 corners[4];
        if (!pose_->attachmentCorners(static_cast<int>(slot), corners)) continue;
        const AtlasRegion& region = data.atlas.regions[static_cast<size_t>(pose_->slots()[slot].attachment->region)];
        Texture2D* texture = pages_[static_cast<size_t>(region.page)].get();
        // A region on a missing page is left out before the batch is touched, so it does not split
        // the batch around it.
        if (!texture) continue;
        if (region.page != batchPage) {
            flush();
            batchPage = region.page;
        }
        const Size pageSize = data.atlas.pages[static_cast<size_t>(region.page)].size;
        // An atlas that gives no page size falls back to the size of the loaded texture.
        const RegionUVs uv = regionUVs(region, pageSize.isEmpty() ? texture->getContentSize() : pageSize);
        // The slot colour has straight alpha, so red, green and blue are multiplied by it here to
        // suit premultiplied blending. With an opaque white tint, (1, 0.5, 0) at alpha 0.5 becomes
        // bytes 128, 64, 0, 128.
        const Color4F c = pose_->slots()[slot].color;
        // The tint bytes are already premultiplied by the node's opacity.
        const Color4B colour{toByte(c.r * c.a * tint.r / 255.0f), toByte(c.g * c.a * tint.g / 255.0f),
                             toByte(c.b * c.a * tint.b / 255.0f), toByte(c.a * tint.a / 255.0f)};
        const auto vertex = [&](Vec2 at, Vec2 texel) {
            const Vec2 world = nodeToWorld.apply(at);
            return Vertex{world.x, world.y, texel.x, texel.y, colour};
        };
        // Corners and texture coordinates must pair up in the same order: bottom-left,
        // bottom-right, top-left, top-right.
        quads_.push_back({vertex(corners[0], uv.bl), vertex(corners[1], uv.br), vertex(corners[2], uv.tl),
                          vertex(corners[3], uv.tr)});
    }
    flush();
}

}  // namespace tarnel
