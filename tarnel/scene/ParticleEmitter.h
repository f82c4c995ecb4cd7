// The particle simulation without a node: emission, lifetimes, motion and looks.
//
// Particles live in a fixed pool of maxParticles. Each one remembers the emitter position it
// was born at (its origin) and moves relative to it, so the owner decides the space: keep the
// position fixed for particles that move with their system, or feed a world position for
// particles that stay behind. Variances draw from tarnel::Random, so seeded runs repeat.
//
//   ParticleEmitter emitter(*config);
//   emitter.setPosition(Vec2(100, 100));
//   emitter.update(1.0f / 60);
//   for (const Particle& p : emitter.particles()) draw(p.position(), p.size, p.rotation, p.color);
#pragma once

#include <span>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/scene/ParticleConfig.h"

namespace tarnel {

struct Particle {
    Vec2 origin;  // emitter position at birth
    Vec2 offset;  // from the origin
    float size = 0;
    float rotation = 0;  // degrees clockwise
    Color4F color;       // clamped to 0..1 when read through displayColor()
    float timeToLive = 0;

    // Rates of change per second.
    float deltaSize = 0;
    float deltaRotation = 0;
    Color4F deltaColor{0, 0, 0, 0};

    // Gravity mode.
    Vec2 velocity;
    float radialAccel = 0;
    float tangentialAccel = 0;
    // Radius mode (radians).
    float angle = 0;
    float angularSpeed = 0;
    float radius = 0;
    float deltaRadius = 0;

    Vec2 position() const { return origin + offset; }
    Color4F displayColor() const;
};

class ParticleEmitter {
public:
    ParticleEmitter() : ParticleEmitter(ParticleConfig{}) {}
    explicit ParticleEmitter(ParticleConfig config);

    // Replaces the description and restarts (live particles are dropped).
    void setConfig(ParticleConfig config);
    const ParticleConfig& config() const { return config_; }

    // Emits for dt seconds at the emission rate, then moves, ages and retires particles.
    void update(float dt);
    // No new particles; live ones play out.
    void stop();
    // Drops live particles and starts emitting again from the beginning.
    void reset();

    // Still emitting.
    bool isActive() const { return active_; }
    // Stopped (or its duration passed) and no particle is left.
    bool isFinished() const { return !active_ && count_ == 0; }

    // Where new particles are born (starts at the list's source position).
    void setPosition(Vec2 position) { position_ = position; }
    Vec2 getPosition() const { return position_; }

    void setTotalParticles(int count);  // clamped to 0..kMaxParticlesLimit; restarts
    int getTotalParticles() const { return config_.maxParticles; }
    void setDuration(float seconds);    // negative: for ever
    float getDuration() const { return config_.duration; }
    void setEmissionRate(float perSecond);
    float getEmissionRate() const { return config_.emissionRate; }
    float getElapsed() const { return elapsed_; }

    std::span<const Particle> particles() const { return {pool_.data(), count_}; }
    size_t particleCount() const { return count_; }

private:
    void emitOne();
    // Advances one particle; false when it died.
    bool step(Particle& particle, float dt) const;

    ParticleConfig config_;
    std::vector<Particle> pool_;
    size_t count_ = 0;
    Vec2 position_;
    bool active_ = true;
    float elapsed_ = 0;
    float emitCounter_ = 0;
};

}  // namespace tarnel
