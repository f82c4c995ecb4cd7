// Making particle systems from a list with an embedded picture, as a scene making a burst per
// finished tool does: the picture should cost once per list, not once per system.
#include <benchmark/benchmark.h>

#include <string>

#include "tarnel/base/Ref.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/ParticleSystem.h"

namespace {

void BM_ParticleSystemFromEmbeddedList(benchmark::State& state) {
    tarnel::FileUtils::instance().setSearchPaths({std::string(BELVARO_SOURCE_DIR) + "/tests/fixtures/particles"});
    for (auto _ : state) {
        tarnel::ParticleSystem* system = tarnel::ParticleSystem::create("ring.plist");
        benchmark::DoNotOptimize(system->getTexture());
        tarnel::AutoreleasePool::instance().clear();
    }
    tarnel::TextureCache::instance().removeAllTextures();
    tarnel::FileUtils::instance().reset();
}
BENCHMARK(BM_ParticleSystemFromEmbeddedList)->Unit(benchmark::kMicrosecond);

}  // namespace
