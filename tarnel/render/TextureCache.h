// Decodes each picture once per file name and hands out the shared texture.
//
//   Texture2D* t = TextureCache::instance().addImage("mask_blue.png");  // null + one log line if unusable
//
// The cache retains what it holds; removeAllTextures() forgets them, while textures that
// sprites still use stay alive through those sprites' references.
#pragma once

#include <string>
#include <unordered_map>
#include <unordered_set>

#include "tarnel/base/RefPtr.h"
#include "tarnel/render/Texture2D.h"

namespace tarnel {

class TextureCache {
public:
    static TextureCache& instance();

    // `name` is resolved through FileUtils; a file that is missing, truncated, malformed or
    // larger than kMaxImageSide on a side gives null and one log line naming it. Such a name is
    // remembered, so asking again neither reads nor logs until it is removed from the cache.
    Texture2D* addImage(const std::string& name);
    Texture2D* textureForKey(const std::string& name) const;
    // Keeps a picture made in memory under `key` for others to share (an embedded particle
    // picture, by its list); the first texture kept under a key stays. Returns the one kept.
    Texture2D* addTexture(const std::string& key, Texture2D* texture);
    // Both also forget names that failed, so those are tried again on the next request.
    void removeTextureForKey(const std::string& name);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // How many files were decoded since start (tests use it to prove one decode per name).
    size_t decodeCount() const { return decodeCount_; }

    // Called whenever a name is looked up on disk, whether it loads or not (the asset test
    // checks names against the manifest). Null removes it.
    using LoadObserver = void (*)(const std::string& name, void* context);
    void setLoadObserver(LoadObserver observer, void* context);

private:
    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;
    std::unordered_set<std::string> failed_;
    size_t decodeCount_ = 0;
    LoadObserver observer_ = nullptr;
    void* observerContext_ = nullptr;
};

}  // namespace tarnel
