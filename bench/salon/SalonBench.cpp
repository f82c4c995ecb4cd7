// belvaro-bench-salon: the hair salon's two costs, through the real HairSalon on EGL
// off-screen over the build's generated pictures.
//
//   one move:   one processed touch move of each of the thirteen tools, over all 212 strands
//               (the rule, the strands it changes copied onto their sprites, bubbles, drops,
//               puffs and pieces made), the hair put back untimed between moves;
//   one frame:  a whole frame (update, draw, glFinish) with every strand fluttering under the
//               dryer and 500 shampoo bubbles on the hair.
//
// The summary prints each as a share of a 60 Hz frame: goal <= 5 % for the slowest tool's
// move, <= 25 % for the frame. The frame's line also says how much of it passed before the
// wait for the rasteriser (the game's update and draw, and the driver taking the draw calls)
// and how many threads Mesa's llvmpipe rasterises with: LP_NUM_THREADS when set, else one for
// each core the process may run on, so a frame pinned to fewer cores is slower.
//
//   belvaro-bench-salon --shortcuts trim,points   the renderer's shortcuts switched on ('all', 'none' or names)
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*salonFrame*' belvaro-bench-salon
//       --benchmark_filter=Flutter --frames 10     instructions of the measured frames alone
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "GameState.h"
#include "HairSalon.h"
#include "BackgroundLoad.h"
#include "BenchArgs.h"
#include "OffscreenGame.h"
#include "SalonTools.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/scene/Sprite.h"
#include "tarnel/scene/SpriteBatchNode.h"

namespace {

namespace bs = benchsupport;
using Clock = std::chrono::steady_clock;
using tarnel::Vec2;
namespace tool = salon_layout::tool;
constexpr float kStep = bs::kStep;

std::map<int, std::vector<double>> g_moveMs;   // by tool
std::vector<double> g_frameMs;
std::vector<double> g_frameCpuMs;   // every thread's CPU time: the game's and the rasteriser's
std::vector<double> g_frameSubmitMs;   // until the wait for the rasteriser: update, draw calls
int g_frameDrawCalls = 0;
size_t g_frameQuads = 0;  // sent to GL, trimmed pieces each counted
tarnel::GlesRendererOptions g_shortcuts;
int g_frameDepthCovers = 0;
int g_framePoints = 0;  // quads drawn as point sprites  // opaque parts drawn into depth before the colour pass
double g_frameScreens = 0;   // pixels drawn in the frame (before the depth test), in whole windows

const char* toolName(int t) {
    static const char* const names[] = {"", "shampoo", "towel", "shower", "hair oil", "comb", "dryer", "scissors",
                                        "trimmer", "straightener", "curler", "soft curler", "razor", "colour spray"};
    return t >= 1 && t <= 13 ? names[t] : "?";
}

using bs::send;

// The game off-screen with a running salon.
struct Stage {
    bs::OffscreenGame game{1280, 720, "Straight_Hair_1.png"};
    HairSalon* salon = nullptr;
    std::string error = game.error();

    Stage() {
        if (!error.empty()) return;
        game.renderer().setOptions(g_shortcuts);
        salon = game.run<HairSalon>(HairSalon::scene());
        if (!salon) error = "the salon did not open";
    }

    void choose(int t) { bs::chooseSalonTool(*salon, t); }

    // The default hair back on every strand (long, visible, straight, blonde), copied onto the sprites.
    void restoreHair() {
        salon->SetDefaultHait();
        for (int i = 0; i < salon->model().size(); ++i) {
            salon_hair::Strand& st = salon->modelForTests().edit(i);
            st.scaleX = design::rx();
            st.visible = true;
            st.colour = salon_hair::kHairColour;
        }
        salon->refreshStrands();
    }
};

void BM_OneMove(benchmark::State& state) {
    const int t = static_cast<int>(state.range(0));
    Stage stage;
    if (!stage.error.empty()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    stage.choose(t);
    // Down over the middle of the head, then moves between two points 12 apart across the
    // thickest hair on the left side (over the dryer's head for the dryer).
    const Vec2 a = t == tool::kDryer ? design::point(500, 760) : design::point(380, 470);
    const Vec2 b = a + Vec2(12, 0);
    send(&tarnel::Director::handleTouchesBegin, a - Vec2(0, 12));
    auto& samples = g_moveMs[t];
    int side = 0;
    for (auto _ : state) {
        state.PauseTiming();
        stage.restoreHair();
        state.ResumeTiming();
        const auto start = Clock::now();
        send(&tarnel::Director::handleTouchesMove, side == 0 ? a : b);
        samples.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        side = 1 - side;
        state.PauseTiming();
        // The move's effects (bubbles, pieces, puffs) settle and go as they would.
        bs::stepFrames(1);
        state.ResumeTiming();
    }
    send(&tarnel::Director::handleTouchesEnd, b);
    state.SetLabel(toolName(t));
}
BENCHMARK(BM_OneMove)->DenseRange(1, 13)->Unit(benchmark::kMicrosecond)->Iterations(60);

// One measured frame, apart so that a profiler can count it alone.
[[gnu::noinline]] void salonFrame(tarnel::Director& director) {
    const auto start = Clock::now();
    const std::clock_t cpuStart = std::clock();
    director.mainLoop(kStep);
    const auto submitted = Clock::now();
    glFinish();
    g_frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    g_frameSubmitMs.push_back(std::chrono::duration<double, std::milli>(submitted - start).count());
    g_frameCpuMs.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
}

void BM_FlutterFrame500Bubbles(benchmark::State& state) {
    Stage stage;
    if (!stage.error.empty()) {
        state.SkipWithError(stage.error.c_str());
        return;
    }
    stage.choose(tool::kDryer);
    // 500 bubbles over the hair, as a long lathering leaves them (grown, pulsing).
    HairSalon* salon = stage.salon;
    tarnel::SpriteBatchNode* bubbles = salon->getBubbleBatch();
    const float s = design::s();
    for (int k = 0; k < HairSalon::kBatchCapacity; ++k) {
        const Vec2 root = salon->rootOf(k % salon_hair::kFrontCount);
        auto* bubble = tarnel::Sprite::createWithTexture(bubbles->getTexture());
        bubble->setPosition(root + Vec2(static_cast<float>((k * 37) % 41 - 20), -static_cast<float>((k * 53) % 120)));
        bubble->setScale(0.8f * s);
        bubble->runAction(tarnel::RepeatForever::create(
            tarnel::Sequence::create({tarnel::ScaleTo::create(0.4f, 0.9f * s), tarnel::ScaleTo::create(0.4f, 0.7f * s)})));
        bubbles->addChild(bubble, 0, HairSalon::kFirstBubbleTag + k);
    }
    // The finger goes down with the dryer over the head: every strand flutters.
    send(&tarnel::Director::handleTouchesBegin, design::point(500, 760));
    auto& director = tarnel::Director::instance();
    for (int i = 0; i < 10; ++i) director.mainLoop(kStep);
    glFinish();
    for (auto _ : state) salonFrame(director);
    g_frameDrawCalls = stage.game.renderer().drawCallsLastFrame();
    g_frameQuads = stage.game.renderer().quadsLastFrame();
    g_framePoints = stage.game.renderer().shortcutsUsedLastFrame().pointSprites;
    g_frameDepthCovers = stage.game.renderer().shortcutsUsedLastFrame().depthCovers;
    g_frameScreens = stage.game.renderer().pixelsLastFrame() / (1280.0 * 720.0);
    state.counters["draw_calls"] = g_frameDrawCalls;
    state.counters["bubbles"] = static_cast<double>(bubbles->getChildrenCount());
    send(&tarnel::Director::handleTouchesEnd, design::point(500, 760));
}

using bs::median;

// How many threads llvmpipe rasterises with, as words for the summary.
std::string rasteriserThreads() {
    if (const char* set = std::getenv("LP_NUM_THREADS"); set && *set) return std::string("LP_NUM_THREADS=") + set;
    return "one a core, " + std::to_string(bs::usableCores()) + " cores usable";
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::string list = benchsupport::takeValue(argc, argv, "--shortcuts"); !list.empty()) {
        const auto parsed = tarnel::parseGlesShortcuts(list);
        if (!parsed) {
            std::fprintf(stderr, "unknown shortcut in %s (names: all, none, %s)\n", list.c_str(),
                         tarnel::describeGlesShortcuts({}).c_str());
            return 1;
        }
        g_shortcuts = *parsed;
    }
    const std::string frames = benchsupport::takeValue(argc, argv, "--frames");
    benchmark::RegisterBenchmark("BM_FlutterFrame500Bubbles", BM_FlutterFrame500Bubbles)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(frames.empty() ? 120 : std::max(1, std::atoi(frames.c_str())));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (!g_moveMs.empty()) {
        int slowest = 0;
        double slowestMs = -1;
        for (const auto& [t, samples] : g_moveMs) {
            const double m = median(samples);
            if (m > slowestMs) {
                slowestMs = m;
                slowest = t;
            }
        }
        std::printf("salon move (one processed move over 212 strands, slowest of 13 tools: %s): median %.3f ms = %.1f %% of "
                    "16.7 ms (goal <= 5 %%)\n",
                    toolName(slowest), slowestMs, 100 * slowestMs / bs::kFrameMs);
    }
    if (!g_frameMs.empty()) {
        const double m = median(g_frameMs);
        std::printf("salon frame (212 strands fluttering + 500 bubbles, 1280x720): median %.3f ms = %.1f %% of 16.7 ms "
                    "(goal <= 25 %%), %.3f ms of it before the wait for the rasteriser, %d draw calls, %zu quads (%d of them points), %.1f windows "
                    "of pixels drawn, %d opaque parts drawn into depth first, %.3f ms CPU time of the process, "
                    "rasteriser threads: %s, shortcuts: %s\n",
                    m, 100 * m / bs::kFrameMs, median(g_frameSubmitMs), g_frameDrawCalls, g_frameQuads, g_framePoints, g_frameScreens,
                    g_frameDepthCovers,
                    median(g_frameCpuMs), rasteriserThreads().c_str(), tarnel::describeGlesShortcuts(g_shortcuts).c_str());
    }
    return 0;
}
