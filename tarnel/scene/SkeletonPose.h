// A skeleton being played: animation tracks, the bones' current transforms and what each slot shows.
//
// Every update starts from the setup pose and applies the tracks in index order, so a higher
// track overrides what a lower one set for the same bone or slot, and clearing the tracks
// returns the skeleton to its setup pose. A non-looping animation holds its last frame.
// Queued animations start `delay` seconds after the one before them started (delay <= 0:
// when that one has played through once, plus delay); for a looping animation that was already
// playing alone, "started" means the start of its current pass.
//
//   SkeletonPose pose(data);
//   pose.setAnimation(0, "walk", true);
//   pose.addAnimation(0, "wave", false, 0);
//   pose.update(1.0f / 60);
//   AffineTransform hand = pose.bones()[data->findBone("hand")].world;
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/scene/SkeletonData.h"

namespace tarnel {

inline constexpr int kMaxSkeletonTracks = 16;

struct BonePose {
    float x = 0, y = 0;
    float rotation = 0;  // degrees counter-clockwise
    float scaleX = 1, scaleY = 1;
    AffineTransform world;  // bone space -> skeleton space
};

struct SlotPose {
    const RegionAttachment* attachment = nullptr;
    Color4F color;
};

struct TrackEntry {
    const AnimationData* animation = nullptr;
    bool loop = false;
    float time = 0;   // since the entry started; negative while it waits
    float delay = 0;  // queued entries: start after the previous entry has run this long
};

class SkeletonPose {
public:
    explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const AnimationData* findAnimation(const std::string& name) const;

    // Replaces what the track plays (and its queue). False (logged once per name) for an unknown name.
    bool setAnimation(int track, const std::string& name, bool loop);
    // Queues after the track's last entry; plays at once after `delay` on an empty track.
    bool addAnimation(int track, const std::string& name, bool loop, float delay);
    void clearTracks();
    void clearTrack(int track);
    // The entry a track plays now, or null.
    const TrackEntry* getCurrent(int track) const;

    void setTimeScale(float scale) { timeScale_ = scale >= 0 ? scale : 0; }
    float getTimeScale() const { return timeScale_; }

    // Advances the tracks by dt (times the time scale), then poses the skeleton.
    void update(float dt);
    // Bones and slots back to the setup pose now (tracks keep playing on the next update).
    void setToSetupPose();

    std::span<const BonePose> bones() const { return bones_; }
    std::span<const SlotPose> slots() const { return slots_; }

    // The four corners (bl, br, tl, tr) of a slot's picture in skeleton space; false when the slot shows nothing.
    bool attachmentCorners(int slot, Vec2 corners[4]) const;

private:
    struct Track {
        std::optional<TrackEntry> current;
        std::deque<TrackEntry> queue;
    };

    bool validTrack(int track) const;
    const AnimationData* lookUp(const std::string& name);
    void advance(Track& track, float dt);
    void apply(const AnimationData& animation, float time);
    void computeWorld();

    std::shared_ptr<const SkeletonData> data_;
    const SkinData* skin_ = nullptr;
    std::vector<BonePose> bones_;
    std::vector<SlotPose> slots_;
    std::vector<Track> tracks_;
    float timeScale_ = 1;
    std::set<std::string> reportedNames_;  // unknown animation names already logged
};

}  // namespace tarnel
