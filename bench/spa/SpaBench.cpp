// belvaro-bench-spa: the spa's heaviest move, a brush stroke of 200 points over the face (200
// eraser stamps in one begin/end into the 768 x 1024 reveal texture plus the 96-box coverage
// test), through the real SpaView on EGL off-screen. Each move ends with glFinish so the GPU
// work is inside the time; the summary prints the median per move and its share of a 60 Hz frame.
// BM_SpaFrame draws whole frames of the spa (at rest, then while a mask is being painted) and
// prints what they shade: draw calls and screens of fill.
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

struct FrameFill {
    const char* moment = "";
    int drawCalls = 0;
    double screens = 0;
    double medianMs = 0;
};
std::vector<FrameFill> g_frames;

void send(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), tarnel::Vec2 p) {
    const tarnel::Vec2 view = tarnel::Director::instance().convertToUI(p);
    const tarnel::TouchPoint finger{1, view.x, view.y};
    (tarnel::Director::instance().*phase)({&finger, 1});
}

// The spa running on an off-screen 1280 x 720 context with the build's generated pictures.
struct SpaStage {
    std::unique_ptr<tarnel::EglContext> context;
    std::unique_ptr<tarnel::GlesRenderer> renderer;
    tarnel::RecordingHost host;
    SpaView* spa = nullptr;

    // Null after telling `state` why it cannot run.
    static std::unique_ptr<SpaStage> open(benchmark::State& state) {
        if (!tarnel::EglContext::isAvailable()) {
            state.SkipWithError("no off-screen EGL context");
            return nullptr;
        }
        auto stage = std::make_unique<SpaStage>();
        stage->context = tarnel::EglContext::create(1280, 720);
        if (stage->context) stage->renderer = tarnel::GlesRenderer::create();
        if (!stage->context || !stage->renderer) {
            state.SkipWithError("EGL context or renderer failed");
            return nullptr;
        }
        // The build's generated pictures and particle lists: what the game really draws.
        const std::filesystem::path resources = std::filesystem::path(BELVARO_BINARY_DIR) / "Resources";
        if (!std::filesystem::exists(resources / "Brush.png")) {
            state.SkipWithError("no generated assets in the build's Resources folder: build everything first");
            return nullptr;
        }
        tarnel::setCurrentRenderer(stage->renderer.get());
        tarnel::setHost(&stage->host);
        tarnel::FileUtils::instance().setSearchPaths({resources.string()});
        auto& director = tarnel::Director::instance();
        director.setFrameSize(tarnel::Size(1280, 720));
        applyDeviceProfile();
        director.runWithScene(SpaView::scene());
        director.mainLoop(1.0f / 60);
        stage->spa = dynamic_cast<SpaView*>(director.getRunningScene()->getChildren().front());
        return stage;
    }
    ~SpaStage() {
        tarnel::Director::reset();
        tarnel::setHost(nullptr);
        tarnel::setCurrentRenderer(nullptr);
    }
};

void BM_BrushStroke200(benchmark::State& state) {
    auto stage = SpaStage::open(state);
    if (!stage) return;
    auto* spa = stage->spa;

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
}
BENCHMARK(BM_BrushStroke200)->Unit(benchmark::kMillisecond)->Iterations(200);

// Whole frames: update, visit, draw, glFinish. Fill is what the renderer shaded, overlaps counted.
void BM_SpaFrame(benchmark::State& state) {
    auto stage = SpaStage::open(state);
    if (!stage) return;
    auto& director = tarnel::Director::instance();
    auto frames = [&](const char* moment, int count) {
        std::vector<double> ms;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            director.mainLoop(1.0f / 60);
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        g_frames.push_back({moment, stage->renderer->drawCallsLastFrame(),
                            stage->renderer->pixelsLastFrame() / (1280.0 * 720.0), ms[ms.size() / 2]});
    };
    g_frames.clear();
    for (auto _ : state) {
        frames("at rest", 60);
        // A stroke of the blue mask half across the face, the brush still held.
        const tarnel::Node* brush = stage->spa->itemForTool(spa_tool::kBlueMask);
        send(&tarnel::Director::handleTouchesBegin, brush->getParent()->convertToWorldSpace(brush->getPosition()));
        const tarnel::Vec2 tipToFinger{50 * design::rx(), -150 * design::ry()};
        for (int x = 190; x <= 300; x += 10) send(&tarnel::Director::handleTouchesMove, tarnel::Vec2(x, 180) + tipToFinger);
        frames("painting a mask", 60);
        send(&tarnel::Director::handleTouchesEnd, tarnel::Vec2(300, 180) + tipToFinger);
    }
}
BENCHMARK(BM_SpaFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const FrameFill& frame : g_frames) {
        std::printf("spa frame %-16s %d draw calls, %.2f screens of fill (goal <= 2.5), median %.3f ms\n",
                    frame.moment, frame.drawCalls, frame.screens, frame.medianMs);
    }
    if (g_moveMs.empty()) return 0;
    std::sort(g_moveMs.begin(), g_moveMs.end());
    const double median = g_moveMs[g_moveMs.size() / 2];
    const double worst = g_moveMs.back();
    std::printf("spa brush move (200 stamps + 96 boxes): median %.3f ms, worst %.3f ms, median / 16.7 ms = %.3f\n",
                median, worst, median / kFrameMs);
    return 0;
}
