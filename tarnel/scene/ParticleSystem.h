// A node that runs a particle list and draws its particles as quads.
//
// The list's source position becomes the node's position. A list that cannot be read gives
// an empty system (it never emits; the reader has logged why). The simulation runs in
// update(dt) while the node is in the running scene. A system with auto-remove on takes
// itself out of its parent once it has finished (stopped or out of time, no particle left).
// Without a usable picture the particles are drawn as plain colour squares.
//
//   auto* sparkle = ParticleSystem::create("particles/sparkle.plist");
//   sparkle->setAutoRemoveOnFinish(true);
//   layer->addChild(sparkle);
#pragma once

#include <string>
#include <vector>

#include "tarnel/base/RefPtr.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"
#include "tarnel/scene/ParticleEmitter.h"

namespace tarnel {

class ParticleSystem : public Node {
public:
    // Never null: a broken list gives an empty system.
    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithConfig(const ParticleConfig& config);

    bool init() override;
    bool initWithFile(const std::string& plistFile);
    bool initWithConfig(const ParticleConfig& config, const std::string& folder = {});

    // Drops live particles and emits again from the start.
    void resetSystem();
    // No new particles; live ones play out.
    void stopSystem();
    bool isActive() const { return emitter_.isActive(); }
    // True when the list could not be read.
    bool isEmpty() const { return empty_; }

    void setAutoRemoveOnFinish(bool autoRemove) { autoRemoveOnFinish_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemoveOnFinish_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    void setDuration(float seconds) { emitter_.setDuration(seconds); }
    float getDuration() const { return emitter_.getDuration(); }
    void setTotalParticles(int count) { emitter_.setTotalParticles(count); }
    int getTotalParticles() const { return emitter_.getTotalParticles(); }
    void setEmissionRate(float perSecond) { emitter_.setEmissionRate(perSecond); }
    size_t getParticleCount() const { return emitter_.particleCount(); }

    void setTexture(Texture2D* texture) { texture_ = texture; }
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    const ParticleEmitter& emitter() const { return emitter_; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    // Where a particle is drawn, in this node's space (its origin converted from the space it was born in).
    Vec2 particlePositionInNode(const Particle& particle) const;

protected:
    ParticleSystem() = default;

private:
    void loadTexture(const ParticleConfig& config, const std::string& folder);
    // The emitter position for new particles, in the space their position type keeps them in.
    Vec2 emitterOrigin() const;
    // From that space into this node's.
    AffineTransform originToNode() const;

    ParticleEmitter emitter_;
    PositionType positionType_ = PositionType::Free;
    RefPtr<Texture2D> texture_;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
    bool autoRemoveOnFinish_ = false;
    bool empty_ = false;
    std::string embeddedKey_;  // where the texture cache keeps the list's embedded picture; empty without a list
    std::vector<Quad> quads_;  // reused between frames
};

}  // namespace tarnel
