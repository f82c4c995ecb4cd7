// belvaro-bench-makeup: the make-up stage's heaviest move, a sponge stroke of 300 points across the
// forehead (300 eraser stamps in one begin/end of the window-sized snapshot, plus the pass over
// all 100 markers of the first step), through the real P2_MakeUp on EGL off-screen over the build's
// generated pictures. Each move ends with glFinish so the GPU work is inside the time; the summary
// prints the median per move and its share of a 60 Hz frame (goal: at most 10 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "OffscreenGame.h"
#include "StrokeSwing.h"
#include "P2_MakeUp.h"
#include "tarnel/scene/Sprite.h"

namespace {

namespace bs = benchsupport;
constexpr float kStroke = 300;
std::vector<double> g_moveMs;

void BM_SpongeStroke300(benchmark::State& state) {
    bs::OffscreenGame game(1280, 720, "Char_Body.png");
    if (!game.ready()) return state.SkipWithError(game.error().c_str());
    auto* stage = game.run<P2_MakeUp>(P2_MakeUp::scene(), 3);  // the first snapshot is taken
    if (!stage) return state.SkipWithError("the make-up stage did not open");

    // Pick up the sponge; the finger then swings 300 points to and fro along the forehead, so
    // every move stamps 300 times and tests all 100 markers (the other regions keep it unfinished).
    bs::down(bs::worldOf(stage->getTrayTool(makeup_layout::tray::kSponge)));
    const tarnel::Vec2 forehead = stage->fingerFor(0, {295, 815});
    const tarnel::Vec2 ends[2] = {forehead - tarnel::Vec2(kStroke / 2, 0), forehead + tarnel::Vec2(kStroke / 2, 0)};
    const tarnel::Vec2 lifted = bs::swingStroke(state, ends, g_moveMs);
    state.counters["markers_covered"] = stage->getCoverage().coveredCount();
    state.counters["tool_step"] = stage->getToolStep();
    bs::up(lifted);
}
BENCHMARK(BM_SpongeStroke300)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_moveMs.empty()) return 0;
    const double median = bs::median(g_moveMs);
    const double worst = *std::max_element(g_moveMs.begin(), g_moveMs.end());
    std::printf("make-up sponge move (300 stamps + 100 markers): median %.3f ms, worst %.3f ms, "
                "median / 16.7 ms = %.3f (goal <= 0.100)\n",
                median, worst, median / bs::kFrameMs);
    return 0;
}
