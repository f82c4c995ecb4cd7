// The text atlas that comes with a skeleton: pages (pictures) and the named regions packed in them.
//
// Both spellings editors write are read: the older "xy / size / orig / offset" region lines and
// the newer "bounds / offsets" ones; "rotate" may be true/false or a number of degrees.
//
//   auto atlas = parseAtlas(text, "girl.atlas");        // std::nullopt + one log line if malformed
//   const AtlasRegion* head = atlas->findRegion("head");
//   RegionUVs uv = regionUVs(*head, atlas->pages[head->page].size);
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnel/base/Geometry.h"

namespace tarnel {

inline constexpr size_t kMaxAtlasBytes = 4u << 20;

struct AtlasPage {
    std::string name;        // as written in the atlas
    std::string path;        // where to load it from (set by the loader; the name until then)
    Size size;               // pixels; empty when the atlas does not say
    bool premultiplied = false;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    Vec2 position;           // top-left corner in the page, pixels, y down
    Size size;               // packed size before any rotation
    bool rotated = false;    // stored turned a quarter counter-clockwise in the page
    Size original;           // size before blank borders were stripped
    Vec2 offset;             // where the packed part sits in the original, from its bottom-left
    int index = -1;
};

struct SkeletonAtlas {
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;

    const AtlasRegion* findRegion(std::string_view name) const;
};

std::optional<SkeletonAtlas> parseAtlas(std::string_view text, const std::string& nameForLog);

// Texture coordinates of a region's corners as the picture stands upright (v = 0 at the top row).
struct RegionUVs {
    Vec2 bl, br, tl, tr;
};
RegionUVs regionUVs(const AtlasRegion& region, Size pageSize);

}  // namespace tarnel
