// belvaro-bench-render: the same 1280 x 720 frame drawn off-screen through Mesa's GLES 2 by our
// GlesRenderer and by SDL2's own "opengles2" renderer, plus the fill limit: the same covered area
// as full-screen quads in one draw. Every frame ends with a one-pixel readback, so the GPU work
// is inside the time. The summary after the table comes from a second, interleaved run (short
// rounds of each in turn), so both see the same machine: medians, ratios and our draw calls, and
// the lowest and highest ratio of single rounds, which shows how much the machine moved it.
//
//   belvaro-bench-render [--load] [--shortcuts=LIST] [benchmark flags]
//   belvaro-bench-render --count=ours|sdl [--frames=N] [--part=NAME] [--shortcuts=LIST]
//   --load            the interleaved run once more beside one busy thread per core we may run on
//   --shortcuts=LIST  our renderer's shortcuts, as belvaro-headless takes them (default all)
//   --count           draws N frames (default 2) of one renderer untimed and exits, for counting
//                     instructions: under callgrind with LP_NUM_THREADS=0 (so the rasteriser runs on
//                     the calling thread) and --toggle-collect='*countedFrame*'. --part draws only
//                     one part of the scene: background, stars, bubbles or atlas.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "BackgroundLoad.h"
#include "BenchScene.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/GlesRendererOptions.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"

namespace {

using namespace benchscene;
using Clock = std::chrono::steady_clock;

constexpr int kWarmupFrames = 5;
// The interleaved run: rounds of each renderer in turn, a few untimed frames after each switch.
constexpr int kRounds = 12;
constexpr int kFramesPerRound = 30;
constexpr int kSwitchFrames = 3;

struct Result {
    double medianMs = 0;
    int drawCalls = 0;
    int backdropCopies = 0;
    size_t quads = 0;
    double pixels = 0;
};
Result g_ours, g_sdl, g_fill;
tarnel::GlesRendererOptions g_shortcuts;

// One interleaved run: medians of each and SDL2's median over ours, round by round (how far the
// machine moves the ratio within one run).
struct Interleaved {
    std::string label;
    bool loaded = false;
    double oursMs = 0, sdlMs = 0, fillMs = 0;
    double oursCallingMs = 0;  // of ours, up to the wait for the rasteriser
    std::vector<double> roundRatios;
};
std::vector<Interleaved> g_runs;

double medianMs(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

// The part of the scene --part keeps (kPictureCount: all of it).
Picture g_part = kPictureCount;

const std::vector<SpriteSpec>& scene() {
    static const std::vector<SpriteSpec> sprites = [] {
        std::vector<SpriteSpec> all = makeScene();
        if (g_part != kPictureCount) std::erase_if(all, [](const SpriteSpec& s) { return s.picture != g_part; });
        return all;
    }();
    return sprites;
}

// How long one frame takes; `frame` must leave the frame finished.
template <typename Frame>
double frameMs(Frame&& frame) {
    const auto start = Clock::now();
    frame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Times one frame per iteration.
template <typename Frame>
void timeFrames(benchmark::State& state, Result& result, Frame&& frame) {
    for (int i = 0; i < kWarmupFrames; ++i) frame();
    std::vector<double> samples;
    for (auto _ : state) samples.push_back(frameMs(frame));
    result.medianMs = medianMs(samples);
    state.counters["median_ms"] = result.medianMs;
}

// --- Ours -----------------------------------------------------------------------------------

struct Ours {
    std::unique_ptr<tarnel::EglContext> context;
    std::unique_ptr<tarnel::GlesRenderer> renderer;
    std::vector<tarnel::RefPtr<tarnel::Texture2D>> textures;

    static Ours* get() {
        static Ours* ours = [] {
            auto* o = new Ours();
            o->context = tarnel::EglContext::create(kWidth, kHeight);
            if (o->context) o->renderer = tarnel::GlesRenderer::create(g_shortcuts);
            for (tarnel::Image& picture : makePictures())
                o->textures.emplace_back(tarnel::Texture2D::createWithImage(std::move(picture)));
            return o;
        }();
        return ours->renderer ? ours : nullptr;
    }

    // How long the last frame took before the readback, which waits for the rasteriser's threads.
    double callingMs = 0;
    Clock::time_point frameStart;

    void finishFrame() {
        renderer->endFrame();
        callingMs = std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count();
        uint8_t pixel[4];
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        benchmark::DoNotOptimize(pixel);
    }
};

void drawOursFrame(Ours& ours) {
    const tarnel::Size view(kWidth, kHeight);
    ours.frameStart = Clock::now();
    ours.renderer->beginFrame(view, view, {0, 0, 0, 1});
    for (const SpriteSpec& sprite : scene()) {
        const tarnel::Quad quad = quadFor(sprite);
        ours.renderer->submitQuads(ours.textures[sprite.picture].get(), sprite.blend, tarnel::ShaderKind::TextureColor,
                                   {&quad, 1});
    }
    ours.finishFrame();
}

void BM_GlesRendererFrame(benchmark::State& state) {
    Ours* ours = Ours::get();
    if (!ours) return state.SkipWithError("no EGL context");
    ours->context->makeCurrent();
    timeFrames(state, g_ours, [&] { drawOursFrame(*ours); });
    g_ours.drawCalls = ours->renderer->drawCallsLastFrame();
    g_ours.quads = ours->renderer->quadsLastFrame();
    state.counters["draw_calls"] = g_ours.drawCalls;
}

// The scene's covered area as whole-screen quads; the last one only as tall as what is left.
const std::vector<tarnel::Quad>& fillQuads() {
    static const std::vector<tarnel::Quad> quads = [] {
        std::vector<tarnel::Quad> result;
        for (double screens = coveredArea(scene()) / (double(kWidth) * kHeight); screens > 0; screens -= 1) {
            SpriteSpec s;
            s.picture = kBubble;
            const float height = float(kHeight * std::min(1.0, screens));
            s.size = {float(kWidth), height};
            s.centre = {kWidth / 2.0f, height / 2};
            result.push_back(quadFor(s));
        }
        return result;
    }();
    return quads;
}

void drawFillFrame(Ours& ours) {
    const tarnel::Size view(kWidth, kHeight);
    // Every covered pixel shaded: no trimming of the bubble's clear corners here.
    ours.renderer->setShortcuts(false);
    ours.renderer->beginFrame(view, view, {0, 0, 0, 1});
    ours.renderer->submitQuads(ours.textures[kBubble].get(), tarnel::BlendFunc::premultiplied(),
                               tarnel::ShaderKind::TextureColor, fillQuads());
    ours.finishFrame();
    ours.renderer->setOptions(g_shortcuts);
}

void BM_FillLimit(benchmark::State& state) {
    Ours* ours = Ours::get();
    if (!ours) return state.SkipWithError("no EGL context");
    ours->context->makeCurrent();
    timeFrames(state, g_fill, [&] { drawFillFrame(*ours); });
    g_fill.drawCalls = ours->renderer->drawCallsLastFrame();
    state.counters["quads"] = double(fillQuads().size());
}

// --- SDL2's renderer ------------------------------------------------------------------------

struct Sdl {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::vector<SDL_Texture*> textures;
    SDL_BlendMode premultiplied = SDL_BLENDMODE_NONE;
    SDL_BlendMode additive = SDL_BLENDMODE_NONE;

    static Sdl* get() {
        static Sdl* sdl = [] {
            auto* s = new Sdl();
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
            SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");  // asking for a driver turns batching off otherwise
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            if (SDL_Init(SDL_INIT_VIDEO) != 0) {
                std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
                return s;
            }
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
            s->window = SDL_CreateWindow("bench", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL);
            if (s->window) s->renderer = SDL_CreateRenderer(s->window, -1, SDL_RENDERER_ACCELERATED);
            if (!s->renderer) {
                std::fprintf(stderr, "SDL: %s\n", SDL_GetError());
                return s;
            }
            s->premultiplied = SDL_ComposeCustomBlendMode(
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
            s->additive = SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                                     SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_SRC_ALPHA,
                                                     SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD);
            for (const tarnel::Image& picture : makePictures()) {
                SDL_Texture* texture = SDL_CreateTexture(s->renderer, SDL_PIXELFORMAT_ABGR8888,
                                                         SDL_TEXTUREACCESS_STATIC, picture.width, picture.height);
                SDL_UpdateTexture(texture, nullptr, picture.rgba.data(), picture.width * 4);
                s->textures.push_back(texture);
            }
            return s;
        }();
        return sdl->renderer ? sdl : nullptr;
    }
};

void drawSdlFrame(Sdl& sdl) {
    SDL_SetRenderDrawColor(sdl.renderer, 0, 0, 0, 255);
    SDL_RenderClear(sdl.renderer);
    for (const SpriteSpec& s : scene()) {
        SDL_Texture* texture = sdl.textures[s.picture];
        int w = 0, h = 0;
        SDL_QueryTexture(texture, nullptr, nullptr, &w, &h);
        const SDL_Rect source{int(s.uv.getMinX() * w), int(s.uv.getMinY() * h), int(s.uv.size.width * w),
                              int(s.uv.size.height * h)};
        const SDL_FRect dest{s.centre.x - s.size.width / 2, kHeight - s.centre.y - s.size.height / 2, s.size.width,
                             s.size.height};
        SDL_SetTextureColorMod(texture, uint8_t(s.tint.r * s.opacity / 255), uint8_t(s.tint.g * s.opacity / 255),
                               uint8_t(s.tint.b * s.opacity / 255));
        SDL_SetTextureAlphaMod(texture, s.opacity);
        SDL_SetTextureBlendMode(texture, s.blend == tarnel::BlendFunc::additive() ? sdl.additive : sdl.premultiplied);
        SDL_RenderCopyExF(sdl.renderer, texture, &source, &dest, s.rotation, nullptr, SDL_FLIP_NONE);
    }
    uint32_t pixel = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(sdl.renderer, &one, SDL_PIXELFORMAT_ABGR8888, &pixel, 4);
    benchmark::DoNotOptimize(pixel);
}

// SDL caches which context it made current; make it look again after EGL switched to ours.
void makeSdlCurrent(Sdl& sdl) { SDL_GL_MakeCurrent(sdl.window, nullptr); }

void BM_Sdl2RendererFrame(benchmark::State& state) {
    Sdl* sdl = Sdl::get();
    if (!sdl) return state.SkipWithError("no SDL2 opengles2 renderer");
    makeSdlCurrent(*sdl);
    timeFrames(state, g_sdl, [&] { drawSdlFrame(*sdl); });
}

// Rounds of each in turn (fill limit, ours, SDL2's); replaces the medians of the separate runs.
void measureInterleaved(std::string label, bool loaded) {
    Ours* ours = Ours::get();
    Sdl* sdl = Sdl::get();
    if (!ours || !sdl) return;
    Interleaved run;
    run.label = std::move(label);
    run.loaded = loaded;
    std::vector<double> oursSamples, sdlSamples, fillSamples, callingSamples;
    auto round = [](auto&& frame, std::vector<double>& samples) {
        for (int i = 0; i < kSwitchFrames; ++i) frame();
        for (int i = 0; i < kFramesPerRound; ++i) samples.push_back(frameMs(frame));
    };
    for (int r = 0; r < kRounds; ++r) {
        ours->context->makeCurrent();
        round([&] { drawFillFrame(*ours); }, fillSamples);
        round([&] { drawOursFrame(*ours); }, oursSamples);
        callingSamples.push_back(ours->callingMs);
        makeSdlCurrent(*sdl);
        round([&] { drawSdlFrame(*sdl); }, sdlSamples);
        auto lastRound = [](const std::vector<double>& samples) {
            return medianMs({samples.end() - kFramesPerRound, samples.end()});
        };
        run.roundRatios.push_back(lastRound(sdlSamples) / lastRound(oursSamples));
    }
    ours->context->makeCurrent();
    g_ours.drawCalls = ours->renderer->drawCallsLastFrame();
    g_ours.quads = ours->renderer->quadsLastFrame();
    g_ours.pixels = ours->renderer->pixelsLastFrame();
    g_ours.backdropCopies = ours->renderer->backdropCopiesLastFrame();
    run.oursMs = medianMs(oursSamples);
    run.sdlMs = medianMs(sdlSamples);
    run.fillMs = medianMs(fillSamples);
    run.oursCallingMs = medianMs(callingSamples);
    g_runs.push_back(std::move(run));
}

BENCHMARK(BM_GlesRendererFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Sdl2RendererFrame)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_FillLimit)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

void printSummary() {
    const double screens = coveredArea(scene()) / (double(kWidth) * kHeight);
    std::printf("\nframe %dx%d, %zu sprites covering %.2f screens; %d interleaved rounds of %d frames each\n", kWidth,
                kHeight, scene().size(), screens, kRounds, kFramesPerRound);
    std::printf("ours (GlesRenderer, shortcuts %s): %d draw calls (goal <= 8), %zu quads after trimming covering "
                "%.2f screens%s\n",
                tarnel::describeGlesShortcuts(g_shortcuts).c_str(), g_ours.drawCalls, g_ours.quads,
                g_ours.pixels / (double(kWidth) * kHeight),
                g_ours.backdropCopies > 0 ? ", the background from its copy" : "");
    for (const Interleaved& run : g_runs) {
        std::printf("%s: ours median %.3f ms (%.3f ms of it before the wait for the rasteriser), SDL2 opengles2 "
                    "median %.3f ms, fill limit (1 draw) median %.3f ms\n",
                    run.label.c_str(), run.oursMs, run.oursCallingMs, run.sdlMs, run.fillMs);
        if (run.oursMs <= 0 || run.sdlMs <= 0) continue;
        std::printf("%s: SDL2 / ours %.2fx (goal >= %.1fx)", run.label.c_str(), run.sdlMs / run.oursMs,
                    run.loaded ? 1.2 : 1.5);
        const auto [low, high] = std::minmax_element(run.roundRatios.begin(), run.roundRatios.end());
        if (low != run.roundRatios.end()) std::printf(", rounds from %.2fx to %.2fx", *low, *high);
        if (run.fillMs > 0) std::printf("; ours / fill limit %.2fx", run.oursMs / run.fillMs);
        std::printf("\n");
    }
}

// Kept out of line under its own name: what callgrind's --toggle-collect counts.
[[gnu::noinline]] void countedFrame(const std::function<void()>& frame) { frame(); }

int countFrames(std::string_view which, int frames) {
    std::function<void()> frame;
    if (which == "ours") {
        Ours* ours = Ours::get();
        if (!ours) return 1;
        ours->context->makeCurrent();
        frame = [ours] { drawOursFrame(*ours); };
    } else if (which == "sdl") {
        Sdl* sdl = Sdl::get();
        if (!sdl) return 1;
        makeSdlCurrent(*sdl);
        frame = [sdl] { drawSdlFrame(*sdl); };
    } else {
        std::fprintf(stderr, "--count takes ours or sdl\n");
        return 1;
    }
    for (int i = 0; i < kWarmupFrames; ++i) frame();  // shaders compiled, backdrop copied
    for (int i = 0; i < frames; ++i) countedFrame(frame);
    if (which == "ours") {
        const Ours& ours = *Ours::get();
        std::printf("ours: %d draw calls, %zu quads covering %.3f screens\n", ours.renderer->drawCallsLastFrame(),
                    ours.renderer->quadsLastFrame(), ours.renderer->pixelsLastFrame() / (double(kWidth) * kHeight));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Mesa's software rasteriser for both, before either opens EGL.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    bool load = false;
    std::string count;
    int countedFrames = 2;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--load") {
            load = true;
        } else if (arg.starts_with("--count=")) {
            count = arg.substr(8);
        } else if (arg.starts_with("--frames=")) {
            countedFrames = std::max(1, std::atoi(argv[i] + 9));
        } else if (arg.starts_with("--part=")) {
            const std::string_view part = arg.substr(7);
            const std::string_view names[kPictureCount] = {"background", "stars", "bubbles", "atlas"};
            const auto found = std::find(std::begin(names), std::end(names), part);
            if (found == std::end(names)) {
                std::fprintf(stderr, "unknown part %s (background, stars, bubbles, atlas)\n", argv[i]);
                return 1;
            }
            g_part = Picture(found - std::begin(names));
        } else if (arg.starts_with("--shortcuts=")) {
            const auto parsed = tarnel::parseGlesShortcuts(arg.substr(12));
            if (!parsed) {
                std::fprintf(stderr, "unknown shortcut in %s (names: all, none, %s)\n", argv[i],
                             tarnel::describeGlesShortcuts({}).c_str());
                return 1;
            }
            g_shortcuts = *parsed;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    if (!count.empty()) return countFrames(count, countedFrames);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // "Without load": nothing of ours runs beside it, whatever else the machine does.
    measureInterleaved("without load", false);
    if (load) {
        benchsupport::BackgroundLoad busy(benchsupport::usableCores());
        measureInterleaved("under load (" + std::to_string(busy.threads()) + " busy threads)", true);
    }
    printSummary();
    tarnel::AutoreleasePool::instance().clear();
    return 0;
}
