/*
 * Maps names to retained textures and remembers the names that failed. addImage asks both tables
 * before it goes to disk, then resolves, reads and decodes the file and records the outcome in one
 * of them, so that work is not repeated until the name is removed.
 */
#include "tarnel/render/TextureCache.h"

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"

namespace tarnel {

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (const auto found = textures_.find(name); found != textures_.end()) return found->second.get();
    if (failed_.contains(name)) return nullptr;
    // Names answered from either table have returned by now, so the observer hears only of real
    // lookups.
    if (observer_) observer_(name, observerContext_);

    // Refused names and unreadable files have had their log line from FileUtils already.
    const bool safe = FileUtils::isSafeName(name);
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    const auto bytes = path.empty() ? std::nullopt : FileUtils::readWholeFile(path);
    if (!bytes) {
        if (path.empty() && safe) log("texture: cannot find %s", name.c_str());
        failed_.insert(name);
        return nullptr;
    }
    // Counted before the decoder runs, so files it rejects are included.
    ++decodeCount_;
    auto image = decodePng(*bytes, name);
    // The texture is given the resolved path, not the name, as the file to decode again.
    Texture2D* texture = image ? Texture2D::createWithImage(std::move(*image), path) : nullptr;
    if (!texture) {
        failed_.insert(name);
        return nullptr;
    }
    textures_.emplace(name, texture);
    return texture;
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
    const auto found = textures_.find(name);
    return found == textures_.end() ? nullptr : found->second.get();
}

Texture2D* TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (!texture) return textureForKey(key);
    // try_emplace leaves an existing entry alone, so callers must go on with the returned texture,
    // which may differ from the one they passed.
    return textures_.try_emplace(key, texture).first->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) {
    textures_.erase(name);
    failed_.erase(name);
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

void TextureCache::setLoadObserver(LoadObserver observer, void* context) {
    observer_ = observer;
    observerContext_ = context;
}

}  // namespace tarnel
