// libFuzzer target: skeleton JSON and atlas text (split at the first NUL byte), then played.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "tarnel/base/Log.h"
#include "tarnel/scene/SkeletonAtlas.h"
#include "tarnel/scene/SkeletonData.h"
#include "tarnel/scene/SkeletonPose.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        tarnel::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    // Without a NUL byte, split is npos: the whole input is the JSON and the atlas is empty. With
    // "{}", a NUL and "a", the JSON is "{}" and the atlas "a".
    const std::string_view json = input.substr(0, split);
    const std::string_view atlas = split == std::string_view::npos ? std::string_view() : input.substr(split + 1);

    // The atlas is also parsed on its own, so it gets tested even when the JSON beside it is
    // refused. Each region's page number is used as an index, so the parser must keep it in range.
    if (auto parsed = tarnel::parseAtlas(atlas, "fuzz.atlas")) {
        for (const tarnel::AtlasRegion& region : parsed->regions) {
            (void)tarnel::regionUVs(region, parsed->pages[static_cast<size_t>(region.page)].size);
        }
    }
    auto skeleton = tarnel::parseSkeleton(json, atlas, "fuzz.json");
    if (!skeleton) return 0;

    tarnel::SkeletonPose pose(std::make_shared<const tarnel::SkeletonData>(std::move(*skeleton)));
    const auto& animations = pose.data().animations;
    // Four animations at most, to keep a run short.
    for (size_t i = 0; i < animations.size() && i < 4; ++i) {
        pose.setAnimation(0, animations[i].name, i % 2 == 0);
        // The last argument runs -1, 0, 1, 2 over the four rounds, so negative, zero and positive
        // values are all tried.
        pose.addAnimation(1, animations[i].name, false, static_cast<float>(i) - 1);
        for (const float dt : {0.0f, 1.0f / 60, 0.37f, 2.5f}) pose.update(dt);
    }
    tarnel::Vec2 corners[4];
    // Asks for every slot, whether or not it shows anything after the animations have played.
    for (size_t slot = 0; slot < pose.slots().size(); ++slot) pose.attachmentCorners(static_cast<int>(slot), corners);
    pose.clearTracks();
    pose.setToSetupPose();
    return 0;
}
