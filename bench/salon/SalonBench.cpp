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
// move, <= 25 % for the frame.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <filesystem>
#include <map>
#include <vector>

#include "GameState.h"
#include "HairSalon.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/Host.h"
#include "tarnel/platform/RecordingHost.h"
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"
#include "tarnel/scene/SpriteBatchNode.h"

namespace {

using Clock = std::chrono::steady_clock;
using tarnel::Vec2;
namespace tool = salon_layout::tool;
constexpr double kFrameMs = 1000.0 / 60;
constexpr float kStep = 1.0f / 60;

std::map<int, std::vector<double>> g_moveMs;   // by tool
std::vector<double> g_frameMs;
std::vector<double> g_frameCpuMs;   // the game thread's own share (the rest is the rasteriser)
int g_frameDrawCalls = 0;
double g_frameScreens = 0;   // pixels shaded in the frame, in whole windows

const char* toolName(int t) {
    static const char* const names[] = {"", "shampoo", "towel", "shower", "hair oil", "comb", "dryer", "scissors",
                                        "trimmer", "straightener", "curler", "soft curler", "razor", "colour spray"};
    return t >= 1 && t <= 13 ? names[t] : "?";
}

void send(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), Vec2 p) {
    const Vec2 view = tarnel::Director::instance().convertToUI(p);
    const tarnel::TouchPoint finger{1, view.x, view.y};
    (tarnel::Director::instance().*phase)({&finger, 1});
}

void tap(Vec2 p) {
    send(&tarnel::Director::handleTouchesBegin, p);
    send(&tarnel::Director::handleTouchesEnd, p);
    tarnel::Director::instance().mainLoop(kStep);
}

// The off-screen window, the renderer and a running salon; everything torn down on scope exit.
struct Stage {
    std::unique_ptr<tarnel::EglContext> context;
    std::unique_ptr<tarnel::GlesRenderer> renderer;
    tarnel::RecordingHost host;
    HairSalon* salon = nullptr;
    std::string error;

    Stage() {
        if (!tarnel::EglContext::isAvailable()) {
            error = "no off-screen EGL context";
            return;
        }
        context = tarnel::EglContext::create(1280, 720);
        renderer = tarnel::GlesRenderer::create();
        if (!context || !renderer) {
            error = "EGL context or renderer failed";
            return;
        }
        tarnel::setCurrentRenderer(renderer.get());
        const std::filesystem::path resources = std::filesystem::path(BELVARO_BINARY_DIR) / "Resources";
        if (!std::filesystem::exists(resources / "Straight_Hair_1.png")) {
            error = "no generated assets in the build's Resources folder: build everything first";
            return;
        }
        tarnel::setHost(&host);
        tarnel::FileUtils::instance().setSearchPaths({resources.string()});
        auto& director = tarnel::Director::instance();
        director.setFrameSize(tarnel::Size(1280, 720));
        applyDeviceProfile();
        director.runWithScene(HairSalon::scene());
        director.mainLoop(kStep);
        salon = dynamic_cast<HairSalon*>(director.getRunningScene()->getChildren().front());
        if (!salon) error = "the salon did not open";
    }
    ~Stage() {
        tarnel::Director::reset();
        tarnel::setHost(nullptr);
        tarnel::setCurrentRenderer(nullptr);
    }

    // Pages to the tool and chooses it as a child does.
    void choose(int t) {
        const int page = t == tool::kColour ? 5 : salon_layout::kIcons[static_cast<size_t>(t - 1)].page;
        for (int guard = 0; guard < 12 && salon->getPage() != page; ++guard) {
            tarnel::Sprite* button = salon->getPage() < page ? salon->getNextButton() : salon->getPrevButton();
            const tarnel::Rect box = button->boundingBox();
            tap(Vec2(box.getMidX(), box.getMidY()));
            for (int i = 0; i < 20; ++i) tarnel::Director::instance().mainLoop(kStep);
        }
        if (t != tool::kColour && salon->getSelectedTool() != t) {
            const Vec2 at = salon_layout::kIcons[static_cast<size_t>(t - 1)].at;
            tap(design::point(at.x, at.y));
        }
    }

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
        tarnel::Director::instance().mainLoop(kStep);
        state.ResumeTiming();
    }
    send(&tarnel::Director::handleTouchesEnd, b);
    state.SetLabel(toolName(t));
}
BENCHMARK(BM_OneMove)->DenseRange(1, 13)->Unit(benchmark::kMicrosecond)->Iterations(60);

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
    for (auto _ : state) {
        const auto start = Clock::now();
        const std::clock_t cpuStart = std::clock();
        director.mainLoop(kStep);
        glFinish();
        g_frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        g_frameCpuMs.push_back(1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC);
    }
    g_frameDrawCalls = stage.renderer->drawCallsLastFrame();
    g_frameScreens = stage.renderer->pixelsLastFrame() / (1280.0 * 720.0);
    state.counters["draw_calls"] = g_frameDrawCalls;
    state.counters["bubbles"] = static_cast<double>(bubbles->getChildrenCount());
    send(&tarnel::Director::handleTouchesEnd, design::point(500, 760));
}
BENCHMARK(BM_FlutterFrame500Bubbles)->Unit(benchmark::kMillisecond)->Iterations(120);

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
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
                    toolName(slowest), slowestMs, 100 * slowestMs / kFrameMs);
    }
    if (!g_frameMs.empty()) {
        const double m = median(g_frameMs);
        std::printf("salon frame (212 strands fluttering + 500 bubbles, 1280x720): median %.3f ms = %.1f %% of 16.7 ms "
                    "(goal <= 25 %%), %d draw calls, %.1f windows of pixels shaded, %.3f ms CPU time of the process\n",
                    m, 100 * m / kFrameMs, g_frameDrawCalls, g_frameScreens, median(g_frameCpuMs));
    }
    return 0;
}
