// belvaro-bench-styling: one frame of the make-up styling stage at rest (the eye-colour page in
// view, the princess, the setting panel), drawn through the real P3_MakeUp_View on EGL off-screen
// with the build's generated pictures. Each frame ends with glFinish; the counters give the draw
// calls and quads of a frame, which stay those of the open page however many thumbnails exist.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "GameState.h"
#include "P3_MakeUp_View.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/Host.h"
#include "tarnel/platform/RecordingHost.h"
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#include "tarnel/scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
std::vector<double> g_frameMs;

void BM_StylingFrame(benchmark::State& state) {
    if (!tarnel::EglContext::isAvailable()) {
        state.SkipWithError("no off-screen EGL context");
        return;
    }
    auto context = tarnel::EglContext::create(1280, 720);
    auto renderer = tarnel::GlesRenderer::create();
    if (!context || !renderer) {
        state.SkipWithError("EGL context or renderer failed");
        return;
    }
    tarnel::setCurrentRenderer(renderer.get());
    const std::filesystem::path resources = std::filesystem::path(BELVARO_BINARY_DIR) / "Resources";
    if (!std::filesystem::exists(resources / "P3_Body.png")) {
        state.SkipWithError("no generated assets in the build's Resources folder: build everything first");
        return;
    }
    tarnel::RecordingHost host;
    tarnel::setHost(&host);
    tarnel::FileUtils::instance().setSearchPaths({resources.string()});
    auto& director = tarnel::Director::instance();
    director.setFrameSize(tarnel::Size(1280, 720));
    applyDeviceProfile();
    director.runWithScene(P3_MakeUp_View::scene());
    // Past the strip's slide-in (1.8 s): the stage at rest, every picture decoded.
    for (int i = 0; i < 120; ++i) director.mainLoop(1.0f / 60);
    glFinish();
    for (auto _ : state) {
        const auto start = Clock::now();
        director.mainLoop(1.0f / 60);
        glFinish();
        g_frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["draw_calls"] = renderer->drawCallsLastFrame();
    tarnel::Director::reset();
    tarnel::setHost(nullptr);
    tarnel::setCurrentRenderer(nullptr);
}
BENCHMARK(BM_StylingFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_frameMs.empty()) return 0;
    std::sort(g_frameMs.begin(), g_frameMs.end());
    const double median = g_frameMs[g_frameMs.size() / 2];
    std::printf("styling frame at rest: median %.3f ms, worst %.3f ms, median / 16.7 ms = %.3f\n", median,
                g_frameMs.back(), median / kFrameMs);
    return 0;
}
