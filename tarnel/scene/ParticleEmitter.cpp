/*
 * Simulates particles on the CPU in a pool sized once per configuration. The live ones occupy the
 * first count_ slots; emitOne appends a slot and update closes gaps by moving the last live one
 * down. Each update first emits what is due, then advances the running time, then steps the live
 * particles, including those just born. Random variation is drawn at birth and stored as
 * per-second rates, so stepping involves no randomness. Stopping ends emission only, and particles
 * already alive keep moving until their time runs out.
 */
#include "tarnel/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tarnel/base/Random.h"
#include "tarnel/base/Timing.h"

namespace tarnel {
namespace {

constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// One random draw scaled by the variance and added to the base: 90 with variance 10 gives 95 for a
// draw of 0.5.
float spread(float base, float variance) { return base + variance * Random::instance().nextMinus1To1(); }

float clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

Color4F spreadColor(const Color4F& base, const Color4F& variance) {
    // Braced initialization evaluates left to right, so the draws happen in the order r, g, b, a.
    return {clamp01(spread(base.r, variance.r)), clamp01(spread(base.g, variance.g)),
            clamp01(spread(base.b, variance.b)), clamp01(spread(base.a, variance.a))};
}

}  // namespace

// Returns a clamped copy, because the float sums in step can carry the stored channels slightly
// outside 0 to 1.
Color4F Particle::displayColor() const {
    return {clamp01(color.r), clamp01(color.g), clamp01(color.b), clamp01(color.a)};
}

ParticleEmitter::ParticleEmitter(ParticleConfig config) { setConfig(std::move(config)); }

void ParticleEmitter::setConfig(ParticleConfig config) {
    config_ = std::move(config);
    config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesLimit);
    // Any position set earlier is replaced by the one in the config.
    position_ = config_.sourcePosition;
    pool_.assign(static_cast<size_t>(config_.maxParticles), Particle{});
    reset();
}

// Setting count_ to 0 is enough to drop the live particles; emitOne clears a slot before reusing
// it.
void ParticleEmitter::reset() {
    count_ = 0;
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
}

void ParticleEmitter::stop() {
    active_ = false;
    emitCounter_ = 0;
}

// Reassigning the pool discards live particles, so the emitter starts over. The emission rate and
// position_ are left as they are.
void ParticleEmitter::setTotalParticles(int count) {
    config_.maxParticles = std::clamp(count, 0, kMaxParticlesLimit);
    pool_.assign(static_cast<size_t>(config_.maxParticles), Particle{});
    reset();
}

// elapsed_ is not reset, so time already run counts towards the new duration.
void ParticleEmitter::setDuration(float seconds) { config_.duration = seconds < 0 ? kDurationForever : seconds; }

void ParticleEmitter::setEmissionRate(float perSecond) {
    config_.emissionRate = std::isfinite(perSecond) ? std::max(0.0f, perSecond) : 0.0f;
}

void ParticleEmitter::update(float dt) {
    // Written as !(dt > 0) so that NaN is turned away along with zero and negative steps.
    if (!(dt > 0) || !std::isfinite(dt)) return;

    if (active_ && config_.emissionRate > 0) {
        const float interval = 1.0f / config_.emissionRate;
        // Time spent with a full pool is not saved up, which would otherwise release a burst once
        // slots free up.
        if (count_ < pool_.size()) emitCounter_ += dt;
        // A hair of slack so a rate that divides the frame step is not a frame late from float sums.
        while (count_ < pool_.size() && emitCounter_ >= interval * (1.0f - 1e-4f)) {
            emitOne();
            // Subtracting keeps the remainder: at 100 per second the interval is 0.01, so a step
            // of 0.025 emits two and carries 0.005 over.
            emitCounter_ -= interval;
        }
        if (count_ >= pool_.size()) emitCounter_ = std::min(emitCounter_, interval);
    }
    if (active_) {
        elapsed_ += dt;
        if (config_.duration >= 0 && timeReached(elapsed_, config_.duration, dt)) stop();
    }

    // i stays put after a removal, so the particle moved into the slot is stepped in this same
    // pass.
    for (size_t i = 0; i < count_;) {
        if (step(pool_[i], dt)) {
            ++i;
        } else {
            // Swap the last live particle into the hole; drawing order does not matter for additive looks.
            pool_[i] = pool_[count_ - 1];
            --count_;
        }
    }
}

// Requires count_ < pool_.size(), which the loop in update checks; there is no check here.
void ParticleEmitter::emitOne() {
    Particle& p = pool_[count_++];
    // The slot may still hold a dead particle, and the code below fills the motion fields of one
    // mode only.
    p = Particle{};
    const ParticleConfig& c = config_;

    p.timeToLive = std::max(0.0f, spread(c.life, c.lifeVar));
    p.origin = position_;
    p.offset = {c.sourcePositionVar.x * Random::instance().nextMinus1To1(),
                c.sourcePositionVar.y * Random::instance().nextMinus1To1()};

    // Per-second deltas reach the end values exactly when the particle dies.
    const float life = p.timeToLive > 0 ? p.timeToLive : 1.0f;
    const Color4F start = spreadColor(c.startColor, c.startColorVar);
    const Color4F end = spreadColor(c.endColor, c.endColorVar);
    p.color = start;
    p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                    (end.a - start.a) / life};

    const float startSize = std::max(0.0f, spread(c.startSize, c.startSizeVar));
    // The marker reuses the start size already drawn, so the size stays constant and endSizeVar
    // has no effect.
    const float endSize = c.endSize == kSameAsStart ? startSize : std::max(0.0f, spread(c.endSize, c.endSizeVar));
    p.size = startSize;
    // A size going from 16 to 0 over 2 seconds gives -8 per second.
    p.deltaSize = (endSize - startSize) / life;

    const float startSpin = spread(c.startSpin, c.startSpinVar);
    const float endSpin = spread(c.endSpin, c.endSpinVar);
    p.rotation = startSpin;
    p.deltaRotation = (endSpin - startSpin) / life;

    const float angle = spread(c.angle, c.angleVar) * kDegreesToRadians;
    if (c.emitterMode == EmitterMode::Gravity) {
        const float speed = spread(c.speed, c.speedVar);
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = spread(c.radialAccel, c.radialAccelVar);
        p.tangentialAccel = spread(c.tangentialAccel, c.tangentialAccelVar);
    } else {
        const float startRadius = spread(c.startRadius, c.startRadiusVar);
        const float endRadius = c.endRadius == kSameAsStart ? startRadius : spread(c.endRadius, c.endRadiusVar);
        p.radius = startRadius;
        p.deltaRadius = (endRadius - startRadius) / life;
        p.angle = angle;
        p.angularSpeed = spread(c.rotatePerSecond, c.rotatePerSecondVar) * kDegreesToRadians;
        // Replaces the offset drawn above, so sourcePositionVar does not affect this mode.
        p.offset = Vec2(std::cos(angle), std::sin(angle)) * startRadius;
    }
}

bool ParticleEmitter::step(Particle& p, float dt) const {
    p.timeToLive -= dt;
    // Returning false tells update to remove the particle, so its other fields need no further
    // change.
    if (p.timeToLive <= 0) return false;

    if (config_.emitterMode == EmitterMode::Gravity) {
        const float distance = p.offset.length();
        // At the origin there is no outward direction; a zero vector avoids dividing by zero and
        // leaves gravity as the only acceleration.
        const Vec2 radial = distance > 0 ? p.offset / distance : Vec2();
        // The radial direction turned a quarter counter-clockwise: (1, 0) becomes (0, 1).
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        p.velocity += accel * dt;
        // Uses the velocity updated just above, so acceleration already affects the movement of
        // this step.
        p.offset += p.velocity * dt;
    } else {
        p.angle += p.angularSpeed * dt;
        p.radius += p.deltaRadius * dt;
        // Recomputed from angle and radius instead of accumulated, so the offset cannot drift away
        // from them.
        p.offset = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }

    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    return true;
}

}  // namespace tarnel
