// belvaro-bench-makeup: the make-up stage's heaviest move, a sponge stroke of 300 points (300
// eraser stamps in one begin/end of the window-sized snapshot, plus the pass over all 100 markers
// of the first step), through the real P2_MakeUp on EGL off-screen over the build's generated
// pictures. The stroke costs most at 45 degrees, where every stamp reaches new rows as well as
// new columns, so it is timed across, at 45 degrees and down; the first two end on the forehead's
// markers, so the pass covers them there. Each move ends with glFinish so the GPU work is inside
// the time; the summary prints each direction's median per move and the worst of them as a share
// of a 60 Hz frame (goal: at most 10 %).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <vector>

#include "OffscreenGame.h"
#include "StrokeSwing.h"
#include "P2_MakeUp.h"
#include "tarnel/scene/Sprite.h"

namespace {

namespace bs = benchsupport;
constexpr float kStroke = 300;

struct Direction {
    const char* name;
    tarnel::Vec2 along;      // the move's direction, design points
    tarnel::Vec2 bodyStart;  // where on the body the hit rectangle starts
    bool fromForehead;       // the start is over the forehead (else the move crosses it)
};
// A 300-point move down cannot end on the forehead inside a 320-point-high window: it runs
// through it, centred on the window's middle.
const std::array<Direction, 3> kDirections{{
    {"across", {1, 0}, {250, 815}, true},
    {"45 degrees", {std::sqrt(0.5f), -std::sqrt(0.5f)}, {250, 850}, true},
    {"down", {0, -1}, {295, 815}, false},
}};
std::array<std::vector<double>, kDirections.size()> g_moveMs;

void BM_SpongeStroke300(benchmark::State& state) {
    const auto which = static_cast<size_t>(state.range(0));
    const Direction& direction = kDirections[which];
    state.SetLabel(direction.name);
    bs::OffscreenGame game(1280, 720, "Char_Body.png");
    if (!game.ready()) return state.SkipWithError(game.error().c_str());
    auto* stage = game.run<P2_MakeUp>(P2_MakeUp::scene(), 3);  // the first snapshot is taken
    if (!stage) return state.SkipWithError("the make-up stage did not open");

    // Pick up the sponge; the finger then swings 300 points to and fro, so every move stamps 300
    // times and tests all 100 markers (the other regions keep the step unfinished).
    bs::down(bs::worldOf(stage->getTrayTool(makeup_layout::tray::kSponge)));
    const tarnel::Size win = tarnel::Director::instance().getWinSize();
    const tarnel::Vec2 start = stage->fingerFor(0, direction.bodyStart);
    const tarnel::Vec2 from = direction.fromForehead
                                  ? start
                                  : tarnel::Vec2(start.x, win.height / 2) - direction.along * (kStroke / 2);
    const tarnel::Vec2 ends[2] = {from, from + direction.along * kStroke};
    for (const tarnel::Vec2& end : ends) {
        if (end.x < 0 || end.y < 0 || end.x > win.width || end.y > win.height) {
            return state.SkipWithError("the move leaves the window");
        }
    }
    const tarnel::Vec2 lifted = bs::swingStroke(state, ends, g_moveMs[which]);
    state.counters["markers_covered"] = stage->getCoverage().coveredCount();
    state.counters["tool_step"] = stage->getToolStep();
    bs::up(lifted);
}
BENCHMARK(BM_SpongeStroke300)->DenseRange(0, kDirections.size() - 1)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    double heaviest = 0;
    const char* heaviestName = nullptr;
    for (size_t i = 0; i < kDirections.size(); ++i) {
        if (g_moveMs[i].empty()) continue;
        const double median = bs::median(g_moveMs[i]);
        const double worst = *std::max_element(g_moveMs[i].begin(), g_moveMs[i].end());
        std::printf("make-up sponge move %s: median %.3f ms, worst %.3f ms, median / 16.7 ms = %.3f\n",
                    kDirections[i].name, median, worst, median / bs::kFrameMs);
        if (median >= heaviest) {
            heaviest = median;
            heaviestName = kDirections[i].name;
        }
    }
    if (!heaviestName) return 0;
    std::printf("make-up sponge move (300 stamps + 100 markers), heaviest direction (%s): median %.3f ms, "
                "median / 16.7 ms = %.3f (goal <= 0.100)\n",
                heaviestName, heaviest, heaviest / bs::kFrameMs);
    return 0;
}
