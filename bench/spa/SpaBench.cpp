// belvaro-bench-spa: the spa's heaviest move, a brush stroke of 200 points over the face (200
// eraser stamps in one begin/end into the 768 x 1024 reveal texture plus the 96-box coverage
// test), through the real SpaView on EGL off-screen. Each move ends with glFinish so the GPU
// work is inside the time; the summary prints the median per move and its share of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "GameState.h"
#include "OffscreenGame.h"
#include "SpaView.h"
#include "tarnel/scene/MenuItem.h"

namespace {

namespace bs = benchsupport;
using Clock = std::chrono::steady_clock;
std::vector<double> g_moveMs;

void BM_BrushStroke200(benchmark::State& state) {
    bs::OffscreenGame game(1280, 720, "Brush.png");
    if (!game.ready()) return state.SkipWithError(game.error().c_str());
    auto* spa = game.run<SpaView>(SpaView::scene());
    if (!spa) return state.SkipWithError("the spa did not open");

    // Pick up the brush; the tip then swings between two points 200 apart across the face.
    bs::down(bs::worldOf(spa->itemForTool(spa_tool::kBlueMask)));
    const tarnel::Vec2 tipToFinger{50 * design::rx(), -150 * design::ry()};
    const tarnel::Vec2 ends[2] = {tarnel::Vec2(190, 180) + tipToFinger, tarnel::Vec2(390, 180) + tipToFinger};
    bs::move(ends[0]);
    glFinish();
    int side = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        bs::move(ends[side]);
        glFinish();
        g_moveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        side = 1 - side;
    }
    state.counters["dots_covered"] = spa->getCoveredDots();
    bs::up(ends[side]);
}
BENCHMARK(BM_BrushStroke200)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_moveMs.empty()) return 0;
    const double median = bs::median(g_moveMs);
    const double worst = *std::max_element(g_moveMs.begin(), g_moveMs.end());
    std::printf("spa brush move (200 stamps + 96 boxes): median %.3f ms, worst %.3f ms, median / 16.7 ms = %.3f\n",
                median, worst, median / bs::kFrameMs);
    return 0;
}
