// belvaro-bench-spa: the spa's heaviest move, a brush stroke of 200 points over the face (200
// eraser stamps in one begin/end into the 768 x 1024 reveal texture plus the 96-box coverage
// test), through the real SpaView on EGL off-screen. Each move ends with glFinish so the GPU
// work is inside the time; the summary prints the median per move and its share of a 60 Hz frame.
// Whole spa frames, at rest and while a mask is painted, print their draw calls and screens of fill.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GameState.h"
#include "OffscreenGame.h"
#include "SpaView.h"
#include "StrokeSwing.h"
#include "tarnel/render/gles/GlesRenderer.h"
#include "tarnel/scene/MenuItem.h"

namespace {

namespace bs = benchsupport;
using Clock = std::chrono::steady_clock;
std::vector<double> g_moveMs;

struct FrameFill {
    const char* moment = "";
    int drawCalls = 0;
    double screens = 0;
    double medianMs = 0;
};
std::vector<FrameFill> g_frames;

void BM_BrushStroke200(benchmark::State& state) {
    bs::OffscreenGame game(1280, 720, "Brush.png");
    if (!game.ready()) return state.SkipWithError(game.error().c_str());
    auto* spa = game.run<SpaView>(SpaView::scene());
    if (!spa) return state.SkipWithError("the spa did not open");

    // Pick up the brush; the tip then swings between two points 200 apart across the face.
    bs::down(bs::worldOf(spa->itemForTool(spa_tool::kBlueMask)));
    const tarnel::Vec2 tipToFinger{50 * design::rx(), -150 * design::ry()};
    const tarnel::Vec2 ends[2] = {tarnel::Vec2(190, 180) + tipToFinger, tarnel::Vec2(390, 180) + tipToFinger};
    const tarnel::Vec2 lifted = bs::swingStroke(state, ends, g_moveMs);
    state.counters["dots_covered"] = spa->getCoveredDots();
    bs::up(lifted);
}
BENCHMARK(BM_BrushStroke200)->Unit(benchmark::kMillisecond)->Iterations(200);

// Whole frames: update, visit, draw, glFinish. Fill is what the renderer shaded, overlaps counted.
void BM_SpaFrame(benchmark::State& state) {
    bs::OffscreenGame game(1280, 720, "Brush.png");
    if (!game.ready()) return state.SkipWithError(game.error().c_str());
    auto* spa = game.run<SpaView>(SpaView::scene());
    if (!spa) return state.SkipWithError("the spa did not open");
    auto& director = tarnel::Director::instance();
    auto frames = [&](const char* moment, int count) {
        std::vector<double> ms;
        for (int i = 0; i < count; ++i) {
            const auto start = Clock::now();
            director.mainLoop(1.0f / 60);
            glFinish();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        g_frames.push_back({moment, game.renderer().drawCallsLastFrame(),
                            game.renderer().pixelsLastFrame() / (1280.0 * 720.0), bs::median(ms)});
    };
    g_frames.clear();
    for (auto _ : state) {
        frames("at rest", 60);
        // A stroke of the blue mask half across the face, the brush still held.
        bs::down(bs::worldOf(spa->itemForTool(spa_tool::kBlueMask)));
        const tarnel::Vec2 tipToFinger{50 * design::rx(), -150 * design::ry()};
        for (int x = 190; x <= 300; x += 10) bs::move(tarnel::Vec2(x, 180) + tipToFinger);
        frames("painting a mask", 60);
        bs::up(tarnel::Vec2(300, 180) + tipToFinger);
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
    const double median = bs::median(g_moveMs);
    const double worst = *std::max_element(g_moveMs.begin(), g_moveMs.end());
    std::printf("spa brush move (200 stamps + 96 boxes): median %.3f ms, worst %.3f ms, median / 16.7 ms = %.3f\n",
                median, worst, median / bs::kFrameMs);
    return 0;
}
