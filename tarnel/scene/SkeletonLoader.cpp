/*
 * Reads both texts, has parseSkeleton build the data, then resolves each atlas page to a texture,
 * stopping at the first step that fails.
 */
#include "tarnel/scene/SkeletonLoader.h"

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/TextureCache.h"

namespace tarnel {

std::optional<SkeletonData> loadSkeleton(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    FileUtils& files = FileUtils::instance();
    const auto json = files.getStringFromFile(jsonFile);
    if (!json) {
        log("skeleton: cannot read %s", jsonFile.c_str());
        return std::nullopt;
    }
    const auto atlas = files.getStringFromFile(atlasFile);
    if (!atlas) {
        log("skeleton: cannot read atlas %s", atlasFile.c_str());
        return std::nullopt;
    }
    auto data = parseSkeleton(*json, *atlas, jsonFile, scale);
    if (!data) return std::nullopt;

    // The folder keeps its trailing slash: "skeletons/girl.atlas" gives "skeletons/", so a page
    // "girl.png" becomes "skeletons/girl.png". An atlas name without a slash gives an empty folder
    // and leaves page names as they are.
    const size_t slash = atlasFile.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : atlasFile.substr(0, slash + 1);
    for (AtlasPage& page : data->atlas.pages) {
        page.path = folder + page.name;
        Texture2D* texture = TextureCache::instance().addImage(page.path);
        if (!texture) {
            log("skeleton: %s names page %s, which cannot be loaded", atlasFile.c_str(), page.path.c_str());
            return std::nullopt;
        }
        // Regions are measured in the atlas's own page size; without one, the picture's.
        if (page.size.isEmpty()) page.size = texture->getContentSize();
    }
    return data;
}

}  // namespace tarnel
