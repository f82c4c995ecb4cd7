// belvaro-bench-makeup: the make-up stage's heaviest move, a sponge stroke of 300 points across the
// forehead (300 eraser stamps in one begin/end of the window-sized snapshot, plus the pass over
// all 100 markers of the first step), through the real P2_MakeUp on EGL off-screen over the build's
// generated pictures. Each move ends with glFinish so the GPU work is inside the time; the summary
// prints the median per move and its share of a 60 Hz frame (goal: at most 10 %).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "GameState.h"
#include "P2_MakeUp.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/Host.h"
#include "tarnel/platform/RecordingHost.h"
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
constexpr float kStroke = 300;
std::vector<double> g_moveMs;

void send(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), tarnel::Vec2 p) {
    const tarnel::Vec2 view = tarnel::Director::instance().convertToUI(p);
    const tarnel::TouchPoint finger{1, view.x, view.y};
    (tarnel::Director::instance().*phase)({&finger, 1});
}

void BM_SpongeStroke300(benchmark::State& state) {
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
    if (!std::filesystem::exists(resources / "Char_Body.png")) {
        state.SkipWithError("no generated assets in the build's Resources folder: build everything first");
        return;
    }
    tarnel::RecordingHost host;
    tarnel::setHost(&host);
    tarnel::FileUtils::instance().setSearchPaths({resources.string()});
    auto& director = tarnel::Director::instance();
    director.setFrameSize(tarnel::Size(1280, 720));
    applyDeviceProfile();
    director.runWithScene(P2_MakeUp::scene());
    for (int frame = 0; frame < 3; ++frame) director.mainLoop(1.0f / 60);  // the first snapshot is taken
    auto* stage = dynamic_cast<P2_MakeUp*>(director.getRunningScene()->getChildren().front());

    // Pick up the sponge; the finger then swings 300 points to and fro along the forehead, so
    // every move stamps 300 times and tests all 100 markers (the other regions keep it unfinished).
    const tarnel::Node* sponge = stage->getTrayTool(makeup_layout::tray::kSponge);
    send(&tarnel::Director::handleTouchesBegin, sponge->getParent()->convertToWorldSpace(sponge->getPosition()));
    const tarnel::Vec2 forehead = stage->fingerFor(0, {295, 815});
    const tarnel::Vec2 ends[2] = {forehead - tarnel::Vec2(kStroke / 2, 0), forehead + tarnel::Vec2(kStroke / 2, 0)};
    send(&tarnel::Director::handleTouchesMove, ends[0]);
    glFinish();
    int side = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        send(&tarnel::Director::handleTouchesMove, ends[side]);
        glFinish();
        g_moveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        side = 1 - side;
    }
    state.counters["markers_covered"] = stage->getCoverage().coveredCount();
    state.counters["tool_step"] = stage->getToolStep();
    send(&tarnel::Director::handleTouchesEnd, ends[side]);
    tarnel::Director::reset();
    tarnel::setHost(nullptr);
    tarnel::setCurrentRenderer(nullptr);
}
BENCHMARK(BM_SpongeStroke300)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_moveMs.empty()) return 0;
    std::sort(g_moveMs.begin(), g_moveMs.end());
    const double median = g_moveMs[g_moveMs.size() / 2];
    const double worst = g_moveMs.back();
    std::printf("make-up sponge move (300 stamps + 100 markers): median %.3f ms, worst %.3f ms, "
                "median / 16.7 ms = %.3f (goal <= 0.100)\n",
                median, worst, median / kFrameMs);
    return 0;
}
