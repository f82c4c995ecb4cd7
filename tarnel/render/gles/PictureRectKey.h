// What the renderer's per-picture caches are keyed by: a picture's content version and the part
// of it a quad shows (texture coordinates, smaller corner first).
#pragma once

#include <cstdint>
#include <cstddef>
#include <functional>

namespace tarnel {

struct PictureRectKey {
    uint64_t version = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool operator==(const PictureRectKey&) const = default;
};

struct PictureRectKeyHash {
    size_t operator()(const PictureRectKey& key) const {
        size_t hash = std::hash<uint64_t>{}(key.version);
        // std::hash<float> agrees with == on 0 and -0, as a hash must.
        for (float value : {key.x0, key.y0, key.x1, key.y1}) hash = hash * 1000003u ^ std::hash<float>{}(value);
        return hash;
    }
};

}  // namespace tarnel
