// belvaro-bench-spa: the spa's heaviest move, a brush stroke of 200 points over the face (200
// eraser stamps in one begin/end into the 768 x 1024 reveal texture plus the 96-box coverage
// test), through the real SpaView on EGL off-screen. Each move ends with glFinish so the GPU
// work is inside the time; the summary prints the median per move and its share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <vector>

#include "GameState.h"
#include "SpaView.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/Host.h"
#include "tarnel/platform/RecordingHost.h"
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 1000.0 / 60;
std::vector<double> g_moveMs;

void send(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), tarnel::Vec2 p) {
    const tarnel::Vec2 view = tarnel::Director::instance().convertToUI(p);
    const tarnel::TouchPoint finger{1, view.x, view.y};
    (tarnel::Director::instance().*phase)({&finger, 1});
}

void BM_BrushStroke200(benchmark::State& state) {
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
    // The build's generated pictures and particle lists: what the game really draws.
    const std::filesystem::path resources = std::filesystem::path(BELVARO_BINARY_DIR) / "Resources";
    if (!std::filesystem::exists(resources / "Brush.png")) {
        state.SkipWithError("no generated assets in the build's Resources folder: build everything first");
        return;
    }
    tarnel::RecordingHost host;
    tarnel::setHost(&host);
    tarnel::FileUtils::instance().setSearchPaths({resources.string()});
    auto& director = tarnel::Director::instance();
    director.setFrameSize(tarnel::Size(1280, 720));
    applyDeviceProfile();
    director.runWithScene(SpaView::scene());
    director.mainLoop(1.0f / 60);
    auto* spa = dynamic_cast<SpaView*>(director.getRunningScene()->getChildren().front());

    // Pick up the brush; the tip then swings between two points 200 apart across the face.
    const tarnel::Node* brush = spa->itemForTool(spa_tool::kBlueMask);
    send(&tarnel::Director::handleTouchesBegin, brush->getParent()->convertToWorldSpace(brush->getPosition()));
    const tarnel::Vec2 tipToFinger{50 * design::rx(), -150 * design::ry()};
    const tarnel::Vec2 ends[2] = {tarnel::Vec2(190, 180) + tipToFinger, tarnel::Vec2(390, 180) + tipToFinger};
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
    state.counters["dots_covered"] = spa->getCoveredDots();
    send(&tarnel::Director::handleTouchesEnd, ends[side]);
    tarnel::Director::reset();
    tarnel::setHost(nullptr);
    tarnel::setCurrentRenderer(nullptr);
}
BENCHMARK(BM_BrushStroke200)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_moveMs.empty()) return 0;
    std::sort(g_moveMs.begin(), g_moveMs.end());
    const double median = g_moveMs[g_moveMs.size() / 2];
    const double worst = g_moveMs.back();
    std::printf("spa brush move (200 stamps + 96 boxes): median %.3f ms, worst %.3f ms, median / 16.7 ms = %.3f\n",
                median, worst, median / kFrameMs);
    return 0;
}
