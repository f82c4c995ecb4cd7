/*
 * Turns skeleton JSON and its atlas text into one SkeletonData, and answers lookups by name in the
 * result. SkeletonReader reads the atlas first, then info, bones, slots, skins and animations in
 * that order, because each part finds earlier ones through the name indexes. Broken structure,
 * such as a missing parent bone, refuses the skeleton with one log line, while an attachment or
 * timeline that cannot be used is logged or passed over and reading goes on. Lengths are
 * multiplied by the scale while reading; angles and scale factors are not.
 */
#include "tarnel/scene/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "tarnel/base/Log.h"

namespace tarnel {
namespace {

using Json = nlohmann::json;

// A missing key, a value of another type and a number that is not finite as a float all give the
// fallback, so what is returned is finite as long as the fallback is.
float number(const Json& object, const char* key, float fallback) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number()) return fallback;
    const auto value = static_cast<float>(it->get<double>());
    return std::isfinite(value) ? value : fallback;
}

std::string text(const Json& object, const char* key, const std::string& fallback = {}) {
    const auto it = object.find(key);
    // A JSON null is not a string and so gives the fallback too.
    return it != object.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// "rrggbbaa" (alpha optional); white when unreadable.
Color4F hexColor(const std::string& hex) {
    if (hex.size() != 6 && hex.size() != 8) return {};
    // With six digits the loop leaves alpha at 1: "ff8000" gives 1, 128 / 255 (about 0.5), 0 and
    // alpha 1.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned value = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = hex[i * 2 + j];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return {};
            value = value * 16 + static_cast<unsigned>(digit);
        }
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

// Only the word "stepped" holds a key's value. Curves given as numbers are read as linear, like
// keys without a curve.
CurveType curveOf(const Json& key) {
    const auto it = key.find("curve");
    return it != key.end() && it->is_string() && it->get<std::string>() == "stepped" ? CurveType::Stepped
                                                                                     : CurveType::Linear;
}

template <typename Key>
void sortByTime(std::vector<Key>& keys) {
    // A stable sort keeps keys with equal times in the order the file gives them.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

// Reads one skeleton and is then used up, as read moves data_ out. It refers to the caller's name
// string, which must outlive it.
class SkeletonReader {
public:
    SkeletonReader(const std::string& name, float scale) : name_(name), scale_(scale) {}

    std::optional<SkeletonData> read(std::string_view json, std::string_view atlasText) {
        if (json.size() > kMaxSkeletonBytes) return fail("larger than " + std::to_string(kMaxSkeletonBytes) + " bytes");
        // The scale multiplies every length read later, so zero, negative and non-finite values
        // are refused up front.
        if (!std::isfinite(scale_) || scale_ <= 0) return fail("scale must be positive");
        auto atlas = parseAtlas(atlasText, name_ + " atlas");
        if (!atlas) return std::nullopt;  // the atlas reader logged why
        data_.atlas = std::move(*atlas);
        // emplace does not replace an existing entry, so a repeated region name keeps its first
        // index.
        for (size_t i = 0; i < data_.atlas.regions.size(); ++i) regionIndex_.emplace(data_.atlas.regions[i].name, i);

        // The last argument turns off exceptions for syntax errors; bad text gives a discarded
        // value, tested next. The catch below is for exceptions raised while the parsed values are
        // being read.
        const Json root = Json::parse(json.begin(), json.end(), nullptr, false);
        if (root.is_discarded()) return fail("not valid JSON");
        if (!root.is_object()) return fail("the top level is not an object");
        try {
            // The order matters: slots look up bones, skins need the number of slots, and
            // animations look up both. The chain stops at the first failure, whose message is in
            // error_.
            if (!readInfo(root) || !readBones(root) || !readSlots(root) || !readSkins(root) || !readAnimations(root)) {
                return fail(error_);
            }
        } catch (const Json::exception& e) {
            return fail(std::string("unexpected JSON: ") + e.what());
        }
        return std::move(data_);
    }

private:
    std::optional<SkeletonData> fail(const std::string& message) {
        log("skeleton: %s: %s", name_.c_str(), message.c_str());
        return std::nullopt;
    }

    // Always false, so a reading method can store its message and give up in a single return
    // statement.
    bool error(std::string message) {
        error_ = std::move(message);
        return false;
    }

    int boneNamed(const std::string& name) const {
        const auto it = boneIndex_.find(name);
        return it != boneIndex_.end() ? it->second : -1;
    }

    int slotNamed(const std::string& name) const {
        const auto it = slotIndex_.find(name);
        return it != slotIndex_.end() ? it->second : -1;
    }

    // For faults that cost one item, not the whole skeleton: logs at once and leaves error_ alone.
    void skip(const std::string& message) { log("skeleton: %s: %s (skipped)", name_.c_str(), message.c_str()); }

    bool readInfo(const Json& root) {
        const auto it = root.find("skeleton");
        // This block is optional, so its absence is no error and the fields keep their defaults.
        if (it == root.end() || !it->is_object()) return true;
        data_.version = text(*it, "spine");
        data_.hash = text(*it, "hash");
        data_.size = Size(number(*it, "width", 0) * scale_, number(*it, "height", 0) * scale_);
        return true;
    }

    bool readBones(const Json& root) {
        const auto it = root.find("bones");
        if (it == root.end() || !it->is_array() || it->empty()) return error("no bones");
        // Parent names wait here until all bones are read, because a bone may be listed before its
        // parent.
        std::vector<std::string> parents;
        for (const Json& bone : *it) {
            if (!bone.is_object()) return error("a bone is not an object");
            BoneData b;
            b.name = text(bone, "name");
            if (b.name.empty()) return error("a bone has no name");
            // The index is taken before the push_back below, so it is the place the bone is about
            // to get. emplace reports a name already in use, which would make lookups by name
            // ambiguous.
            if (!boneIndex_.emplace(b.name, static_cast<int>(data_.bones.size())).second) {
                return error("two bones are named '" + b.name + "'");
            }
            b.length = number(bone, "length", 0) * scale_;
            b.x = number(bone, "x", 0) * scale_;
            b.y = number(bone, "y", 0) * scale_;
            b.rotation = number(bone, "rotation", 0);
            b.scaleX = number(bone, "scaleX", 1);
            b.scaleY = number(bone, "scaleY", 1);
            parents.push_back(text(bone, "parent"));
            data_.bones.push_back(std::move(b));
        }
        for (size_t i = 0; i < parents.size(); ++i) {
            // A bone that names no parent is a root and keeps the default parent of BoneData.
            if (parents[i].empty()) continue;
            data_.bones[i].parent = boneNamed(parents[i]);
            if (data_.bones[i].parent < 0) {
                return error("bone '" + data_.bones[i].name + "' names a missing parent '" + parents[i] + "'");
            }
        }
        return orderBones();
    }

    // Parents before children; a cycle refuses the skeleton.
    bool orderBones() {
        enum : uint8_t { Unseen, Walking, Placed };
        // Walking marks bones on the chain being climbed now, and Placed marks those already in
        // boneOrder. Each chain is fully placed before the next start, so meeting a Walking bone
        // means the climb has come back to itself.
        std::vector<uint8_t> state(data_.bones.size(), Unseen);
        std::vector<int> chain;
        for (size_t start = 0; start < data_.bones.size(); ++start) {
            chain.clear();
            int bone = static_cast<int>(start);
            // Climbs from the bone until it passes a root or meets a bone already placed, whose
            // ancestors are then placed as well.
            while (bone >= 0 && state[static_cast<size_t>(bone)] != Placed) {
                if (state[static_cast<size_t>(bone)] == Walking) {
                    return error("bone '" + data_.bones[static_cast<size_t>(bone)].name + "' is its own ancestor");
                }
                state[static_cast<size_t>(bone)] = Walking;
                chain.push_back(bone);
                bone = data_.bones[static_cast<size_t>(bone)].parent;
            }
            // The chain runs from child to ancestor, so it is stored backwards. If bone 0 has
            // parent 1 and bone 1 is a root, the chain is 0, 1 and boneOrder gets 1, 0; the start
            // at bone 1 then adds nothing.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                state[static_cast<size_t>(*it)] = Placed;
                data_.boneOrder.push_back(*it);
            }
        }
        return true;
    }

    bool readSlots(const Json& root) {
        const auto it = root.find("slots");
        // A skeleton may have no slots, but a value that is not an array is refused.
        if (it == root.end()) return true;
        if (!it->is_array()) return error("slots is not an array");
        for (const Json& slot : *it) {
            if (!slot.is_object()) return error("a slot is not an object");
            SlotData s;
            s.name = text(slot, "name");
            if (s.name.empty()) return error("a slot has no name");
            if (!slotIndex_.emplace(s.name, static_cast<int>(data_.slots.size())).second) {
                return error("two slots are named '" + s.name + "'");
            }
            const std::string bone = text(slot, "bone");
            s.bone = boneNamed(bone);
            // Unlike a missing slot in a skin, this refuses the skeleton, so a stored slot has a
            // valid bone index.
            if (s.bone < 0) return error("slot '" + s.name + "' names a missing bone '" + bone + "'");
            s.attachment = text(slot, "attachment");
            // Opaque white, which leaves the picture's colours unchanged, is used when the slot
            // gives no colour.
            s.color = hexColor(text(slot, "color", "ffffffff"));
            data_.slots.push_back(std::move(s));
        }
        return true;
    }

    bool readSkins(const Json& root) {
        const auto it = root.find("skins");
        if (it == root.end()) return true;
        if (it->is_object()) {  // older form: {"default": {slot: {attachment: {...}}}}
            for (const auto& [skinName, slots] : it->items()) readSkin(skinName, slots);
        } else if (it->is_array()) {  // newer form: [{"name": "default", "attachments": {...}}]
            for (const Json& skin : *it) {
                if (!skin.is_object()) continue;
                const auto attachments = skin.find("attachments");
                // A skin without attachments is still stored, empty, under its name.
                readSkin(text(skin, "name"), attachments != skin.end() ? *attachments : Json::object());
            }
        } else {
            return error("skins is neither an object nor an array");
        }
        return true;
    }

    void readSkin(const std::string& skinName, const Json& slots) {
        SkinData skin;
        skin.name = skinName;
        // One map per slot, at the slot's own index, which is why slots must be read before skins.
        // SkinData::find relies on this layout.
        skin.attachments.resize(data_.slots.size());
        if (slots.is_object()) {
            for (const auto& [slotName, attachments] : slots.items()) {
                const int slot = slotNamed(slotName);
                if (slot < 0) {
                    skip("skin '" + skinName + "' names a missing slot '" + slotName + "'");
                    continue;
                }
                if (!attachments.is_object()) continue;
                for (const auto& [attachmentName, attachment] : attachments.items()) {
                    // An attachment that cannot be drawn comes back empty and is left out, so
                    // looking it up later gives null.
                    if (auto region = readAttachment(attachmentName, attachment)) {
                        skin.attachments[static_cast<size_t>(slot)].emplace(attachmentName, std::move(*region));
                    }
                }
            }
        }
        data_.skins.push_back(std::move(skin));
    }

    std::optional<RegionAttachment> readAttachment(const std::string& key, const Json& json) {
        if (!json.is_object()) return std::nullopt;
        // An attachment without a type is a region.
        const std::string type = text(json, "type", "region");
        if (type != "region") {
            skip("attachment '" + key + "' is a " + type + ", only regions are drawn");
            return std::nullopt;
        }
        RegionAttachment a;
        // The name falls back to the key, and the path to the name. A "head" entry with path
        // "girl/head" uses the atlas region "girl/head"; without name and path it uses "head".
        a.name = text(json, "name", key);
        a.path = text(json, "path", a.name);
        a.x = number(json, "x", 0) * scale_;
        a.y = number(json, "y", 0) * scale_;
        a.rotation = number(json, "rotation", 0);
        a.scaleX = number(json, "scaleX", 1);
        a.scaleY = number(json, "scaleY", 1);
        // A missing size counts as 32 before scaling, so it becomes 16 at scale 0.5. The atlas
        // regions themselves stay in page pixels.
        a.width = number(json, "width", 32) * scale_;
        a.height = number(json, "height", 32) * scale_;
        const auto region = regionIndex_.find(a.path);
        if (region == regionIndex_.end()) {
            skip("attachment '" + key + "' has no region '" + a.path + "' in the atlas");
            return std::nullopt;
        }
        // Kept as an index into atlas.regions, so it depends on that vector keeping its order.
        a.region = static_cast<int>(region->second);
        return a;
    }

    bool readAnimations(const Json& root) {
        const auto it = root.find("animations");
        if (it == root.end()) return true;
        if (!it->is_object()) return error("animations is not an object");
        for (const auto& [animationName, json] : it->items()) {
            // A malformed animation is passed over without a log line, and the others are still
            // read.
            if (!json.is_object()) continue;
            AnimationData animation;
            animation.name = animationName;
            // Both calls raise animation.duration to the latest key time they meet, so the
            // duration covers bones and slots together.
            readBoneTimelines(animation, json);
            readSlotTimelines(animation, json);
            data_.animations.push_back(std::move(animation));
        }
        return true;
    }

    void readBoneTimelines(AnimationData& animation, const Json& json) {
        const auto bones = json.find("bones");
        if (bones == json.end() || !bones->is_object()) return;
        for (const auto& [boneName, timelines] : bones->items()) {
            BoneTimelines t;
            t.bone = boneNamed(boneName);
            if (t.bone < 0) {
                skip("animation '" + animation.name + "' moves a missing bone '" + boneName + "'");
                continue;
            }
            if (!timelines.is_object()) continue;
            for (const auto& [kind, keys] : timelines.items()) {
                if (!keys.is_array()) continue;
                for (const Json& key : keys) {
                    if (!key.is_object()) continue;
                    // Negative times are moved to 0, so no key lies before the start.
                    const float time = std::max(0.0f, number(key, "time", 0));
                    // Runs before the kind is looked at, so keys of a kind that is not stored also
                    // lengthen the animation.
                    animation.duration = std::max(animation.duration, time);
                    if (kind == "rotate") {
                        // The angle may be spelled "angle" or "value". "angle" wins when both are
                        // present, and with neither the key turns by 0.
                        t.rotate.push_back({time, number(key, "angle", number(key, "value", 0)), curveOf(key)});
                    } else if (kind == "translate") {
                        // Translations are lengths and take the scale: x = 10 at scale 0.5 is
                        // stored as 5. Scale keys below are plain factors that default to 1.
                        t.translate.push_back(
                            {time, number(key, "x", 0) * scale_, number(key, "y", 0) * scale_, curveOf(key)});
                    } else if (kind == "scale") {
                        t.scale.push_back({time, number(key, "x", 1), number(key, "y", 1), curveOf(key)});
                    }
                }
            }
            // The file may list keys in any order; after this each list runs forward in time.
            sortByTime(t.rotate);
            sortByTime(t.translate);
            sortByTime(t.scale);
            animation.bones.push_back(std::move(t));
        }
    }

    void readSlotTimelines(AnimationData& animation, const Json& json) {
        const auto slots = json.find("slots");
        if (slots == json.end() || !slots->is_object()) return;
        for (const auto& [slotName, timelines] : slots->items()) {
            SlotTimelines t;
            t.slot = slotNamed(slotName);
            if (t.slot < 0) {
                skip("animation '" + animation.name + "' changes a missing slot '" + slotName + "'");
                continue;
            }
            // For anything but an object this gives timelines.end(), which the next line treats
            // like a missing "attachment" list. Slot timelines of other kinds are not read and do
            // not affect the duration.
            const auto keys = timelines.is_object() ? timelines.find("attachment") : timelines.end();
            if (keys == timelines.end() || !keys->is_array()) continue;
            for (const Json& key : *keys) {
                if (!key.is_object()) continue;
                const float time = std::max(0.0f, number(key, "time", 0));
                animation.duration = std::max(animation.duration, time);
                // A missing or null name is stored as an empty string, and the key still counts as
                // a change at its time.
                t.attachment.push_back({time, text(key, "name")});
            }
            sortByTime(t.attachment);
            animation.slots.push_back(std::move(t));
        }
    }

    const std::string& name_;
    float scale_ = 1;
    SkeletonData data_;
    std::unordered_map<std::string, int> boneIndex_;
    std::unordered_map<std::string, int> slotIndex_;
    std::unordered_map<std::string, size_t> regionIndex_;  // first region of each name wins, as findRegion
    std::string error_;
};

}  // namespace

const RegionAttachment* SkinData::find(int slot, std::string_view attachmentName) const {
    // The negative test comes first, because the cast would turn -1 into a huge index. That also
    // makes a failed findSlot result acceptable here.
    if (slot < 0 || static_cast<size_t>(slot) >= attachments.size()) return nullptr;
    const auto& forSlot = attachments[static_cast<size_t>(slot)];
    const auto it = forSlot.find(attachmentName);
    return it != forSlot.end() ? &it->second : nullptr;
}

// Gives the index into `bones`, or -1 for an unknown name. It searches from the start on each
// call, so callers that need a bone often should keep the index.
int SkeletonData::findBone(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int SkeletonData::findSlot(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into `animations` and lasts only as long as that vector is left unchanged.
const AnimationData* SkeletonData::findAnimation(std::string_view name) const {
    for (const AnimationData& animation : animations) {
        if (animation.name == name) return &animation;
    }
    return nullptr;
}

// Prefers the skin named "default", falls back to the first one in the file, and gives null when
// there are no skins.
const SkinData* SkeletonData::defaultSkin() const {
    for (const SkinData& skin : skins) {
        if (skin.name == "default") return &skin;
    }
    return skins.empty() ? nullptr : &skins.front();
}

std::optional<SkeletonData> parseSkeleton(std::string_view json, std::string_view atlasText,
                                          const std::string& nameForLog, float scale) {
    // The reader lives for this expression only, which is long enough for its reference to
    // nameForLog. An empty result has already been logged.
    return SkeletonReader(nameForLog, scale).read(json, atlasText);
}

}  // namespace tarnel
