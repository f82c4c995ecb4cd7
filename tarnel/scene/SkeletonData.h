// A skeleton as 2-D skeletal animation editors export it (JSON) together with its atlas.
//
// Read once, shared by every pose that plays it. Angles are degrees counter-clockwise and y
// grows upwards, as the editors write them. Bones may name their parent before or after
// themselves; a missing parent, a cycle or a slot on a missing bone refuses the whole skeleton.
// An attachment whose region the atlas lacks, or a timeline for a missing bone or slot, is
// skipped with a log line.
//
//   auto data = parseSkeleton(jsonText, atlasText, "girl.json");   // std::nullopt + one log line
//   const AnimationData* walk = data->findAnimation("walk");
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/scene/SkeletonAtlas.h"

namespace tarnel {

inline constexpr size_t kMaxSkeletonBytes = 8u << 20;

struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty for none
    Color4F color;
};

// A picture pinned to a bone, placed in the bone's space.
struct RegionAttachment {
    std::string name;
    std::string path;  // the atlas region's name
    float x = 0, y = 0;
    float rotation = 0;
    float scaleX = 1, scaleY = 1;
    float width = 0, height = 0;
    int region = -1;  // into SkeletonData::atlas.regions
};

struct SkinData {
    std::string name;
    // Indexed by slot: attachment name -> attachment.
    std::vector<std::map<std::string, RegionAttachment, std::less<>>> attachments;

    const RegionAttachment* find(int slot, std::string_view attachmentName) const;
};

enum class CurveType : uint8_t { Linear, Stepped };  // bezier curves are played as linear

struct RotateKey {
    float time = 0;
    float angle = 0;  // added to the setup rotation
    CurveType curve = CurveType::Linear;
};

struct Vec2Key {
    float time = 0;
    float x = 0, y = 0;  // translate: added to setup; scale: multiplies setup
    CurveType curve = CurveType::Linear;
};

struct AttachmentKey {
    float time = 0;
    std::string name;  // empty hides the slot
};

struct BoneTimelines {
    int bone = 0;
    std::vector<RotateKey> rotate;
    std::vector<Vec2Key> translate;
    std::vector<Vec2Key> scale;
};

struct SlotTimelines {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<BoneTimelines> bones;
    std::vector<SlotTimelines> slots;
};

struct SkeletonData {
    std::string version;
    std::string hash;
    Size size;
    std::vector<BoneData> bones;
    std::vector<int> boneOrder;  // every bone after its parent
    std::vector<SlotData> slots;  // in drawing order
    std::vector<SkinData> skins;
    std::vector<AnimationData> animations;
    SkeletonAtlas atlas;

    int findBone(std::string_view name) const;
    int findSlot(std::string_view name) const;
    const AnimationData* findAnimation(std::string_view name) const;
    // "default", else the first skin; null without skins.
    const SkinData* defaultSkin() const;
};

// `scale` multiplies lengths, positions and attachment sizes (not scale factors).
std::optional<SkeletonData> parseSkeleton(std::string_view json, std::string_view atlasText,
                                          const std::string& nameForLog, float scale = 1);

}  // namespace tarnel
