// belvaro-bench-scenes: the game's real screens (see Screens.h), each reached by playing the game,
// at 1280 x 720 and 2340 x 1080 on EGL off-screen over the build's generated pictures. Each screen
// is drawn by the renderer as it ships ("ours", every shortcut on) and plainly ("plain", every
// shortcut off: each sprite a full quad, blended and shaded as asked), in rounds that alternate,
// so both see the same machine and the same moment of the screen. A frame is one director step
// (update, visit, submit) and glFinish; its CPU time is the game thread's own for the step, before
// glFinish. The summary prints one line per screen and size: for each way of drawing the draw
// calls, quads and screens of fill of a frame, the median CPU and frame milliseconds, and the
// plain frame over ours. `--load` runs one busy thread per usable core through it all;
// `--shots DIR` writes each screen as it is measured into DIR, to check what was reached.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <time.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BackgroundLoad.h"
#include "BenchArgs.h"
#include "OffscreenGame.h"
#include "Screens.h"
#include "tarnel/render/GlesRendererOptions.h"
#include "tarnel/render/ImageCodec.h"

namespace {

namespace bs = benchsupport;
using Clock = std::chrono::steady_clock;

// Rounds of each way of drawing in turn, a few untimed frames after each switch.
constexpr int kRounds = 10;
constexpr int kFramesPerRound = 12;
constexpr int kSwitchFrames = 2;

struct Way {
    std::vector<double> frameMs;
    std::vector<double> cpuMs;
    int drawCalls = 0;
    size_t quads = 0;
    double screens = 0;  // pixels shaded inside the window and targets, over the window's
};
std::vector<std::string> g_lines;
std::string g_shotFolder;  // --shots: where each screen's first measured frame is written

// The frame just drawn as FOLDER/<size>-<screen>.png, to see what was measured.
void writeShot(bs::OffscreenGame& game, const std::string& name) {
    std::vector<uint8_t> png;
    if (!tarnel::encodePng(game.renderer().readFramePixels(), png)) {
        std::fprintf(stderr, "scenes: no shot of %s\n", name.c_str());
        return;
    }
    std::filesystem::create_directories(g_shotFolder);
    std::string file = name;
    for (char& c : file) {
        if (c == ' ' || c == '/') c = '-';
    }
    std::ofstream(std::filesystem::path(g_shotFolder) / (file + ".png"), std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

void drawRound(bs::OffscreenGame& game, const tarnel::GlesRendererOptions& options, Way& way) {
    game.renderer().setOptions(options);
    bs::stepFrames(kSwitchFrames);
    glFinish();
    for (int i = 0; i < kFramesPerRound; ++i) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuMs();
        bs::stepFrames(1);
        const double cpu = threadCpuMs() - cpuStart;
        glFinish();
        way.frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        way.cpuMs.push_back(cpu);
    }
    const tarnel::GlesRenderer& renderer = game.renderer();
    way.drawCalls = renderer.drawCallsLastFrame();
    way.quads = renderer.quadsLastFrame();
    way.screens = renderer.pixelsLastFrame() / (static_cast<double>(game.width()) * game.height());
}

std::string describe(const char* label, const Way& way) {
    char text[200];
    std::snprintf(text, sizeof text, "%s %d draws, %zu quads, %.2f screens, cpu %.3f ms, frame %.3f ms", label,
                  way.drawCalls, way.quads, way.screens, bs::median(way.cpuMs), bs::median(way.frameMs));
    return text;
}

void BM_Screen(benchmark::State& state, const scenes::Screen* screen, int width, int height) {
    for (auto _ : state) {
        bs::OffscreenGame game(width, height, "play-button.png");
        if (!game.ready()) return state.SkipWithError(game.error().c_str());
        scenes::Play play;
        if (const std::string failed = screen->reach(play); !failed.empty()) {
            return state.SkipWithError((screen->name + ": " + failed).c_str());
        }
        char head[80];
        std::snprintf(head, sizeof head, "%dx%d %s", width, height, screen->name.c_str());
        if (!g_shotFolder.empty()) {
            bs::stepFrames(1);
            writeShot(game, head);
        }
        Way ours, plain;
        for (int round = 0; round < kRounds; ++round) {
            drawRound(game, tarnel::GlesRendererOptions{}, ours);
            drawRound(game, tarnel::GlesRendererOptions::none(), plain);
        }
        const double oursMs = bs::median(ours.frameMs);
        const double plainMs = bs::median(plain.frameMs);
        state.SetIterationTime(oursMs / 1e3);
        state.counters["draws"] = ours.drawCalls;
        state.counters["quads"] = static_cast<double>(ours.quads);
        state.counters["screens"] = ours.screens;
        state.counters["cpu_ms"] = bs::median(ours.cpuMs);
        state.counters["plain_ms"] = plainMs;
        state.counters["plain_screens"] = plain.screens;
        std::snprintf(head, sizeof head, "scenes %dx%d %-12s", width, height, screen->name.c_str());
        char ratio[48];
        std::snprintf(ratio, sizeof ratio, " | plain / ours %.2f", oursMs > 0 ? plainMs / oursMs : 0.0);
        g_lines.push_back(std::string(head) + ": " + describe("ours", ours) + " | " + describe("plain", plain) + ratio);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const bool loaded = bs::takeFlag(argc, argv, "--load");
    g_shotFolder = bs::takeValue(argc, argv, "--shots");
    benchmark::Initialize(&argc, argv);
    const int sizes[][2] = {{1280, 720}, {2340, 1080}};
    for (const auto& size : sizes) {
        for (const scenes::Screen& screen : scenes::screens()) {
            const std::string name = "BM_Screen/" + std::to_string(size[0]) + "x" + std::to_string(size[1]) + "/" + screen.name;
            benchmark::RegisterBenchmark(name.c_str(), BM_Screen, &screen, size[0], size[1])
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    const int busy = loaded ? bs::usableCores() : 0;
    {
        bs::BackgroundLoad load(busy);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    if (g_lines.empty()) return 0;
    const std::string load = busy > 0 ? "under load: " + std::to_string(busy) + " busy threads, one per usable core"
                                      : "no background load (--load adds one busy thread per usable core)";
    std::printf("scenes: medians of %d interleaved rounds of %d frames each way; %s\n", kRounds, kFramesPerRound,
                load.c_str());
    for (const std::string& line : g_lines) std::printf("%s\n", line.c_str());
    return 0;
}
