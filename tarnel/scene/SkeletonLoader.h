// Loads a skeleton and its atlas from resource files and checks that every atlas page loads.
//
// Files come through FileUtils, pages through the TextureCache (named relative to the atlas
// file). A file that cannot be read, a broken skeleton or atlas, or a page picture that cannot
// be loaded gives std::nullopt and a log line naming the file.
//
//   auto data = loadSkeleton("skeletons/girl.json", "skeletons/girl.atlas");
//   if (data) SkeletonPose pose(std::make_shared<const SkeletonData>(std::move(*data)));
#pragma once

#include <optional>
#include <string>

#include "tarnel/scene/SkeletonData.h"

namespace tarnel {

// Page paths in the result are the names the TextureCache knows the pages by.
std::optional<SkeletonData> loadSkeleton(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);

}  // namespace tarnel
