// libFuzzer target: property lists, read as particle lists and simulated for a few frames.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tarnel/base/Log.h"
#include "tarnel/platform/Plist.h"
#include "tarnel/scene/ParticleConfig.h"
#include "tarnel/scene/ParticleEmitter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the log is silenced on the first input and
    // stays so.
    static const bool quiet = [] {
        tarnel::setLogSink([](const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto root = tarnel::parsePlist(bytes, "fuzz.plist");
    if (!root || !root->isDict()) return 0;

    tarnel::ParticleConfig config = tarnel::particleConfigFromPlist(*root, "fuzz.plist");
    config.maxParticles = std::min(config.maxParticles, 64);  // keeps each run quick
    tarnel::ParticleEmitter emitter(config);
    // Mixes normal frames with a half-second stall and a three-second jump, since long steps are
    // where emission could overshoot its limit.
    for (const float dt : {1.0f / 60, 0.5f, 1.0f / 60, 3.0f, 1.0f / 60}) {
        emitter.update(dt);
        // abort() is how the target reports a broken rule: here, never more live particles than
        // the emitter's total.
        if (emitter.particleCount() > static_cast<size_t>(emitter.getTotalParticles())) std::abort();
        for (const tarnel::Particle& p : emitter.particles()) {
            const tarnel::Color4F c = p.displayColor();
            if (c.r < 0 || c.r > 1 || c.a < 0 || c.a > 1 || p.size < 0) std::abort();
        }
    }
    emitter.stop();
    // With emission stopped, one very long step ages whatever particles are left.
    emitter.update(100);
    return 0;
}
