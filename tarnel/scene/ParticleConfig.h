// What a particle property list describes: emitter mode, rates, lifetimes, motion, looks.
//
// Missing keys take the defaults below; a key of the wrong type, an out-of-range count or
// an unusable blend factor is logged (one line per list) and replaced by its default.
//
//   auto config = loadParticleConfig("particles/sparkle.plist");   // std::nullopt + a log line if unreadable
//   if (config) emitter.setConfig(*config);
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/render/BlendFunc.h"

namespace tarnel {

class PlistValue;

enum class EmitterMode : uint8_t { Gravity = 0, Radius = 1 };
// Free: particles stay where they were born in the world. Relative: they follow the system's
// position in its parent. Grouped: they move, turn and scale with the system.
enum class PositionType : uint8_t { Free = 0, Relative = 1, Grouped = 2 };

inline constexpr int kMaxParticlesLimit = 10000;
// finishParticleSize / minRadius value meaning "same as the start value".
inline constexpr float kSameAsStart = -1;
// duration value meaning "emit until stopped".
inline constexpr float kDurationForever = -1;

struct ParticleConfig {
    EmitterMode emitterMode = EmitterMode::Gravity;
    PositionType positionType = PositionType::Free;
    int maxParticles = 100;
    float duration = kDurationForever;
    float emissionRate = 100;  // per second; maxParticles / life when the list has none

    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;  // degrees, counter-clockwise from +x
    Vec2 sourcePosition;
    Vec2 sourcePositionVar;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;

    // Radius mode: the distance goes from startRadius to endRadius while the angle turns.
    float startRadius = 0, startRadiusVar = 0;
    float endRadius = kSameAsStart, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;  // degrees

    float startSize = 16, startSizeVar = 0;
    float endSize = kSameAsStart, endSizeVar = 0;
    float startSpin = 0, startSpinVar = 0;  // degrees, clockwise like nodes
    float endSpin = 0, endSpinVar = 0;
    Color4F startColor{1, 1, 1, 1}, startColorVar{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVar{0, 0, 0, 0};

    BlendFunc blendFunc = BlendFunc::premultiplied();
    std::string textureFileName;
    std::vector<uint8_t> texturePng;  // the embedded picture (textureImageData), unpacked
};

// Whether the embedded picture is unpacked: a reader that already holds it skips the work.
enum class EmbeddedPicture { Unpack, Skip };

// Reads the list from a plist dict; never fails (bad values fall back as described above).
ParticleConfig particleConfigFromPlist(const PlistValue& dict, const std::string& nameForLog,
                                       EmbeddedPicture picture = EmbeddedPicture::Unpack);
// Parses property-list bytes; std::nullopt (one log line) when they are no plist dict.
std::optional<ParticleConfig> parseParticleConfig(std::string_view bytes, const std::string& nameForLog,
                                                  EmbeddedPicture picture = EmbeddedPicture::Unpack);
// Reads (through FileUtils) and parses a file; std::nullopt (one log line) when it cannot be read or parsed.
std::optional<ParticleConfig> loadParticleConfig(const std::string& file,
                                                 EmbeddedPicture picture = EmbeddedPicture::Unpack);

}  // namespace tarnel
