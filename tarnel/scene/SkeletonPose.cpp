/*
 * Turns shared, read-only skeleton data into a moving pose. An update resets bones and slots,
 * moves each track's clock on, writes the keys sampled from its current entry over the local bone
 * values and slot attachments, and finally chains local transforms into world ones.
 * attachmentCorners reads those world transforms, so it shows the state of the last computeWorld.
 * The animation, skin and attachment pointers kept here reach into the data, which data_ holds
 * alive.
 */
#include "tarnel/scene/SkeletonPose.h"

#include <algorithm>
#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/base/Timing.h"

namespace tarnel {
namespace {

// Editors turn counter-clockwise; the geometry helpers speak clockwise.
AffineTransform placement(float x, float y, float rotation, float scaleX, float scaleY) {
    // Scale acts first, then the turn, then the move, so a bone's own scale and rotation leave its
    // offset from the parent unchanged.
    return AffineTransform::translation(x, y).after(
        AffineTransform::rotationClockwise(-rotation).after(AffineTransform::scale(scaleX, scaleY)));
}

// Index of the last key at or before `time`; -1 when the first key is still ahead.
template <typename Key>
int keyBefore(const std::vector<Key>& keys, float time) {
    // Needs keys sorted by time. With keys at 0, 0.5 and 1 and a time of 0.5, the search stops at
    // index 2 and the result is 1; an empty list gives -1.
    const auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                        [](float t, const Key& key) { return t < key.time; });
    return static_cast<int>(after - keys.begin()) - 1;
}

// How far `time` is from key i to key i + 1 (0 for stepped keys and the last key).
template <typename Key>
float progress(const std::vector<Key>& keys, int i, float time) {
    // Callers read key i + 1 only when the result is above 0, so returning 0 for the last key
    // keeps them inside the list.
    if (static_cast<size_t>(i) + 1 >= keys.size() || keys[static_cast<size_t>(i)].curve == CurveType::Stepped) return 0;
    const float from = keys[static_cast<size_t>(i)].time;
    const float span = keys[static_cast<size_t>(i) + 1].time - from;
    return span > 0 ? std::clamp((time - from) / span, 0.0f, 1.0f) : 0.0f;
}

// The short way round, as rotate timelines are meant.
float angleBetween(float from, float to) {
    // fmod leaves a value between -360 and 360, and one correction folds it into -180..180. From
    // 350 to 10 the difference is -340, which becomes 20.
    float difference = std::fmod(to - from, 360.0f);
    if (difference > 180) difference -= 360;
    if (difference < -180) difference += 360;
    return difference;
}

const SkeletonData& emptySkeleton() {
    static const SkeletonData empty;
    return empty;
}

}  // namespace

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    // A null argument is replaced by the static empty skeleton, so other methods use data_
    // unchecked. The deleter does nothing because the static object must not be freed.
    if (!data_) data_ = std::shared_ptr<const SkeletonData>(&emptySkeleton(), [](const SkeletonData*) {});
    // The skin and the vector sizes must be set before setToSetupPose, which looks attachments up
    // in the skin and loops over the vectors.
    skin_ = data_->defaultSkin();
    bones_.resize(data_->bones.size());
    slots_.resize(data_->slots.size());
    tracks_.resize(kMaxSkeletonTracks);
    setToSetupPose();
}

const AnimationData* SkeletonPose::findAnimation(const std::string& name) const { return data_->findAnimation(name); }

bool SkeletonPose::validTrack(int track) const {
    if (track >= 0 && track < kMaxSkeletonTracks) return true;
    log("skeleton: track %d is outside 0..%d", track, kMaxSkeletonTracks - 1);
    return false;
}

const AnimationData* SkeletonPose::lookUp(const std::string& name) {
    const AnimationData* animation = data_->findAnimation(name);
    if (!animation && reportedNames_.insert(name).second) log("skeleton: no animation named '%s'", name.c_str());
    return animation;
}

bool SkeletonPose::setAnimation(int track, const std::string& name, bool loop) {
    if (!validTrack(track)) return false;
    const AnimationData* animation = lookUp(name);
    if (!animation) return false;
    // The track is touched only after both checks, so a bad index or unknown name leaves what is
    // playing alone.
    Track& t = tracks_[static_cast<size_t>(track)];
    t.queue.clear();
    t.current = TrackEntry{animation, loop, 0, 0};
    return true;
}

bool SkeletonPose::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!validTrack(track)) return false;
    const AnimationData* animation = lookUp(name);
    if (!animation) return false;
    if (!std::isfinite(delay)) delay = 0;
    Track& t = tracks_[static_cast<size_t>(track)];
    if (!t.current) {
        // Waiting is a negative clock: a delay of 0.5 starts at -0.5, and update applies nothing
        // until it reaches 0.
        t.current = TrackEntry{animation, loop, -std::max(0.0f, delay), 0};
        return true;
    }
    const TrackEntry& previous = t.queue.empty() ? *t.current : t.queue.back();
    // The delay is compared with the previous entry's clock. After an animation lasting 2 seconds,
    // 0 becomes 2 and -0.5 becomes 1.5; anything below -2 is held at 0.
    if (delay <= 0) delay = std::max(0.0f, previous.animation->duration + delay);
    t.queue.push_back(TrackEntry{animation, loop, 0, delay});
    return true;
}

void SkeletonPose::clearTracks() {
    for (Track& track : tracks_) track = Track{};
}

void SkeletonPose::clearTrack(int track) {
    if (validTrack(track)) tracks_[static_cast<size_t>(track)] = Track{};
}

const TrackEntry* SkeletonPose::getCurrent(int track) const {
    if (track < 0 || track >= kMaxSkeletonTracks) return nullptr;
    const Track& t = tracks_[static_cast<size_t>(track)];
    return t.current ? &*t.current : nullptr;
}

void SkeletonPose::advance(Track& track, float dt) {
    if (!track.current) return;
    track.current->time += dt;
    // Loops because one long step can pass several short entries. The excess carries over: a clock
    // at 2.1 against a delay of 2 starts the next entry at 0.1.
    while (!track.queue.empty() && timeReached(track.current->time, track.queue.front().delay, dt)) {
        const float overshoot = std::max(0.0f, track.current->time - track.queue.front().delay);
        track.current = track.queue.front();
        track.current->time = overshoot;
        track.queue.pop_front();
    }
    // A loop that nothing waits on keeps its clock small, so hours of idling lose no precision.
    const float duration = track.current->animation->duration;
    // The clock must not wrap while entries wait: with a duration of 1 and a queued delay of 3, it
    // would never get there.
    if (track.current->loop && track.queue.empty() && duration > 0 && track.current->time >= duration) {
        track.current->time = std::fmod(track.current->time, duration);
    }
}

void SkeletonPose::update(float dt) {
    // A negative or non-finite step counts as 0, so clocks never run back, yet the skeleton is
    // still posed.
    const float scaled = std::isfinite(dt) && dt > 0 ? dt * timeScale_ : 0;
    setToSetupPose();
    for (Track& track : tracks_) {
        advance(track, scaled);
        if (!track.current || track.current->time < 0) continue;
        const AnimationData& animation = *track.current->animation;
        float time = track.current->time;
        // Wrapped again for sampling, since advance lets the clock run on while entries are
        // queued. A zero duration takes the other branch, which avoids fmod by zero.
        if (track.current->loop && animation.duration > 0) {
            time = std::fmod(time, animation.duration);
        } else {
            time = std::min(time, animation.duration);
        }
        apply(animation, time);
    }
    computeWorld();
}

void SkeletonPose::apply(const AnimationData& animation, float time) {
    for (const BoneTimelines& timelines : animation.bones) {
        const BoneData& setup = data_->bones[static_cast<size_t>(timelines.bone)];
        BonePose& bone = bones_[static_cast<size_t>(timelines.bone)];
        if (const int i = keyBefore(timelines.rotate, time); i >= 0) {
            const float from = timelines.rotate[static_cast<size_t>(i)].angle;
            const float alpha = progress(timelines.rotate, i, time);
            const float to = alpha > 0 ? timelines.rotate[static_cast<size_t>(i) + 1].angle : from;
            // With a setup of 10 and keys 350 and 10, a quarter of the way gives 10 + 350 + 20 *
            // 0.25 = 365, the same direction as 5.
            bone.rotation = setup.rotation + from + angleBetween(from, to) * alpha;
        }
        if (const int i = keyBefore(timelines.translate, time); i >= 0) {
            const Vec2Key& from = timelines.translate[static_cast<size_t>(i)];
            const float alpha = progress(timelines.translate, i, time);
            const Vec2Key& to = alpha > 0 ? timelines.translate[static_cast<size_t>(i) + 1] : from;
            bone.x = setup.x + from.x + (to.x - from.x) * alpha;
            bone.y = setup.y + from.y + (to.y - from.y) * alpha;
        }
        if (const int i = keyBefore(timelines.scale, time); i >= 0) {
            const Vec2Key& from = timelines.scale[static_cast<size_t>(i)];
            const float alpha = progress(timelines.scale, i, time);
            const Vec2Key& to = alpha > 0 ? timelines.scale[static_cast<size_t>(i) + 1] : from;
            bone.scaleX = setup.scaleX * (from.x + (to.x - from.x) * alpha);
            bone.scaleY = setup.scaleY * (from.y + (to.y - from.y) * alpha);
        }
    }
    for (const SlotTimelines& timelines : animation.slots) {
        // Attachments switch at their key without blending. Before the first key the slot keeps
        // what the setup pose or a lower track gave it.
        if (const int i = keyBefore(timelines.attachment, time); i >= 0) {
            const std::string& name = timelines.attachment[static_cast<size_t>(i)].name;
            slots_[static_cast<size_t>(timelines.slot)].attachment =
                name.empty() || !skin_ ? nullptr : skin_->find(timelines.slot, name);
        }
    }
}

void SkeletonPose::setToSetupPose() {
    for (size_t i = 0; i < bones_.size(); ++i) {
        const BoneData& setup = data_->bones[i];
        bones_[i] = BonePose{setup.x, setup.y, setup.rotation, setup.scaleX, setup.scaleY, {}};
    }
    for (size_t i = 0; i < slots_.size(); ++i) {
        const SlotData& setup = data_->slots[i];
        slots_[i].color = setup.color;
        slots_[i].attachment =
            setup.attachment.empty() || !skin_ ? nullptr : skin_->find(static_cast<int>(i), setup.attachment);
    }
    computeWorld();
}

void SkeletonPose::computeWorld() {
    // boneOrder puts parents first, so the parent's world is already up to date when a child
    // multiplies onto it.
    for (const int index : data_->boneOrder) {
        BonePose& bone = bones_[static_cast<size_t>(index)];
        const AffineTransform local = placement(bone.x, bone.y, bone.rotation, bone.scaleX, bone.scaleY);
        const int parent = data_->bones[static_cast<size_t>(index)].parent;
        bone.world = parent >= 0 ? bones_[static_cast<size_t>(parent)].world.after(local) : local;
    }
}

bool SkeletonPose::attachmentCorners(int slot, Vec2 corners[4]) const {
    if (slot < 0 || static_cast<size_t>(slot) >= slots_.size()) return false;
    const RegionAttachment* a = slots_[static_cast<size_t>(slot)].attachment;
    if (!a || a->region < 0 || static_cast<size_t>(a->region) >= data_->atlas.regions.size()) return false;
    const AtlasRegion& region = data_->atlas.regions[static_cast<size_t>(a->region)];
    const float originalWide = region.original.width > 0 ? region.original.width : region.size.width;
    const float originalHigh = region.original.height > 0 ? region.original.height : region.size.height;
    if (originalWide <= 0 || originalHigh <= 0) return false;
    // Blank borders the packer stripped stay blank: the packed part covers only its share of the box.
    const float sx = a->width / originalWide, sy = a->height / originalHigh;
    // For a width of 100, an original width of 50, an offset of 5 and a packed width of 40, sx is
    // 2 and the part spans -40 to 40.
    const float x0 = -a->width / 2 + region.offset.x * sx, x1 = x0 + region.size.width * sx;
    const float y0 = -a->height / 2 + region.offset.y * sy, y1 = y0 + region.size.height * sy;
    const int bone = data_->slots[static_cast<size_t>(slot)].bone;
    const AffineTransform toSkeleton =
        bones_[static_cast<size_t>(bone)].world.after(placement(a->x, a->y, a->rotation, a->scaleX, a->scaleY));
    corners[0] = toSkeleton.apply(Vec2(x0, y0));
    corners[1] = toSkeleton.apply(Vec2(x1, y0));
    corners[2] = toSkeleton.apply(Vec2(x0, y1));
    corners[3] = toSkeleton.apply(Vec2(x1, y1));
    return true;
}

}  // namespace tarnel
