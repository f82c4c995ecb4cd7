/*
 * Ties the particle simulation to the scene graph: a list or config sets up the emitter, the
 * node's position, the blending and the texture, and each frame update() moves the particles and
 * draw() turns them into one batch of quads. The position type decides in which space birth places
 * are stored; emitterOrigin() writes them in that space and originToNode() brings them back, so
 * the two have to agree case by case. When loading from a file, embeddedKey_ has to be settled
 * before loadTexture() runs, because that is how systems of the same list find their shared
 * picture.
 */
#include "tarnel/scene/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/render/TextureCache.h"

namespace tarnel {
namespace {

// Clamps before scaling, so a component of 1.7 gives 255 instead of wrapping, and rounds to
// nearest: 0.5 becomes 127.5 and then 128.
uint8_t toByte(float unit) { return static_cast<uint8_t>(std::lround(std::clamp(unit, 0.0f, 1.0f) * 255.0f)); }

// Colours reach the renderer premultiplied, so a list's straight-alpha source factor would
// apply alpha twice: it becomes ONE.
BlendFunc forPremultipliedColours(BlendFunc blend) {
    if (blend.src == blend::SRC_ALPHA) blend.src = blend::ONE;
    return blend;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config) {
    auto* system = new ParticleSystem();
    if (!system->initWithConfig(config)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

// Also the fallback for an unreadable list. setConfig() restarts emission, so stop() has to come
// after it. Stopped and without particles, the system counts as finished at once, and with
// auto-remove on it leaves its parent at its first update.
bool ParticleSystem::init() {
    if (!Node::init()) return false;
    empty_ = true;
    ParticleConfig nothing;
    nothing.maxParticles = 0;
    emitter_.setConfig(nothing);
    emitter_.stop();
    return true;
}

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    // Every system of one list shares its embedded picture, unpacked and decoded once; the texture
    // cache holds it under the list's path, so it goes when the cache is emptied.
    if (FileUtils::isSafeName(plistFile)) {
        const std::string path = FileUtils::instance().fullPathForFilename(plistFile);
        if (!path.empty()) embeddedKey_ = "embedded picture of " + path;
    }
    const bool held = !embeddedKey_.empty() && TextureCache::instance().textureForKey(embeddedKey_);
    // When the cache already holds the picture the reader skips unpacking it, and loadTexture()
    // fetches it by key.
    const auto config = loadParticleConfig(plistFile, held ? EmbeddedPicture::Skip : EmbeddedPicture::Unpack);
    // Returns the result of init(), not false, so create() hands out an empty system instead of
    // deleting it.
    if (!config) return init();
    const size_t slash = plistFile.rfind('/');
    // The folder keeps its slash so a picture name can be appended directly:
    // "particles/sparkle.plist" gives "particles/", and a bare file name gives an empty folder.
    return initWithConfig(*config, slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1));
}

bool ParticleSystem::initWithConfig(const ParticleConfig& config, const std::string& folder) {
    if (!Node::init()) return false;
    empty_ = false;
    emitter_.setConfig(config);
    positionType_ = config.positionType;
    blendFunc_ = config.blendFunc;
    // The source position moves the node, not the emitter: update() overwrites the emitter's
    // position from the node's transform every frame.
    setPosition(config.sourcePosition);
    loadTexture(config, folder);
    return true;
}

// Tries the sources in order until one gives a texture: the named file beside the list, the name
// as a path of its own, the cached embedded picture, and last the embedded PNG decoded here. A
// decoded picture goes into the cache only when there is a key to keep it under.
void ParticleSystem::loadTexture(const ParticleConfig& config, const std::string& folder) {
    FileUtils& files = FileUtils::instance();
    const std::string& name = config.textureFileName;
    // Lists name their picture beside themselves; a name that is already a resource path works too.
    if (!name.empty() && !folder.empty() && FileUtils::isSafeName(folder + name) && files.isFileExist(folder + name)) {
        texture_ = TextureCache::instance().addImage(folder + name);
    } else if (!name.empty() && FileUtils::isSafeName(name) && files.isFileExist(name)) {
        texture_ = TextureCache::instance().addImage(name);
    }
    TextureCache& cache = TextureCache::instance();
    if (!texture_ && !embeddedKey_.empty()) texture_ = cache.textureForKey(embeddedKey_);
    if (!texture_ && !config.texturePng.empty()) {
        if (auto image = decodePng(config.texturePng, name.empty() ? "embedded particle picture" : name)) {
            Texture2D* made = Texture2D::createWithImage(std::move(*image));
            texture_ = embeddedKey_.empty() ? made : cache.addTexture(embeddedKey_, made);
        }
    }
    if (!texture_ && !name.empty() && config.texturePng.empty()) {
        log("particles: picture %s not found, drawing plain squares", name.c_str());
    }
}

void ParticleSystem::resetSystem() { emitter_.reset(); }

void ParticleSystem::stopSystem() { emitter_.stop(); }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Where the node's own (0, 0) lies in world space, in the parent's space, or, for grouped
// particles, simply zero, which makes them follow every move of the node.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (positionType_) {
        case PositionType::Free: return nodeToWorldTransform().apply(Vec2());
        case PositionType::Relative: return nodeToParentTransform().apply(Vec2());
        case PositionType::Grouped: break;
    }
    return {};
}

AffineTransform ParticleSystem::originToNode() const {
    switch (positionType_) {
        case PositionType::Free: return worldToNodeTransform();
        case PositionType::Relative: return parentToNodeTransform();
        case PositionType::Grouped: break;
    }
    return AffineTransform::identity();
}

Vec2 ParticleSystem::particlePositionInNode(const Particle& particle) const {
    // Only the birth place is converted; the offset is taken along the node's own axes. For a free
    // particle born at world (100, 50) whose unrotated, unscaled node has since moved to (130,
    // 50), the origin becomes (-30, 0), and an offset of (5, 10) puts it at (-25, 10).
    return originToNode().apply(particle.origin) + particle.offset;
}

void ParticleSystem::update(float dt) {
    // Set before the emitter runs, so particles born in this step start from where the node is
    // now.
    emitter_.setPosition(emitterOrigin());
    emitter_.update(dt);
    if (autoRemoveOnFinish_ && emitter_.isFinished() && getParent()) {
        // Stay alive to the end of the frame: the scheduler is still inside this call.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (emitter_.particleCount() == 0) return;
    quads_.clear();
    quads_.reserve(emitter_.particleCount());
    const Color4B tint = displayColor();
    // Free and relative particles keep their birth place in another space; convert once per frame.
    const AffineTransform toNode = originToNode();
    for (const Particle& p : emitter_.particles()) {
        // The same sum as particlePositionInNode(), written out to reuse the converted transform;
        // change both together.
        const Vec2 centre = toNode.apply(p.origin) + p.offset;
        // Read from the last transform to the first: a corner is turned about the particle's
        // centre, moved to its place in the node, then taken to world space.
        const AffineTransform place = nodeToWorld.after(AffineTransform::translation(centre.x, centre.y))
                                          .after(AffineTransform::rotationClockwise(p.rotation));
        const float half = p.size / 2;
        const Color4F c = p.displayColor();
        const float alpha = c.a * static_cast<float>(tint.a) / 255.0f;
        // The tint bytes are already premultiplied by the node's opacity.
        const Color4B colour{toByte(c.r * c.a * tint.r / 255.0f), toByte(c.g * c.a * tint.g / 255.0f),
                             toByte(c.b * c.a * tint.b / 255.0f), toByte(alpha)};
        const auto corner = [&](float x, float y, float u, float v) {
            const Vec2 at = place.apply(Vec2(x, y));
            return Vertex{at.x, at.y, u, v, colour};
        };
        // Corners go bottom left, bottom right, top left, top right, with v running from 1 at the
        // bottom to 0 at the top.
        quads_.push_back({corner(-half, -half, 0, 1), corner(half, -half, 1, 1), corner(-half, half, 0, 0),
                          corner(half, half, 1, 0)});
    }
    // The source factor is swapped only on submission, so getBlendFunc() still returns what was
    // set.
    renderer.submitQuads(texture_.get(), forPremultipliedColours(blendFunc_),
                         texture_ ? ShaderKind::TextureColor : ShaderKind::ColorOnly, quads_);
}

}  // namespace tarnel
