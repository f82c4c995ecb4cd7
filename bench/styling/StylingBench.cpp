// belvaro-bench-styling: one frame of the make-up styling stage at rest (the eye-colour page in
// view, the princess, the setting panel), drawn through the real P3_MakeUp_View on EGL off-screen
// with the build's generated pictures. Each frame ends with glFinish; the counters give the draw
// calls and quads of a frame, which stay those of the open page however many thumbnails exist.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "OffscreenGame.h"
#include "P3_MakeUp_View.h"

namespace {

namespace bs = benchsupport;
using Clock = std::chrono::steady_clock;
std::vector<double> g_frameMs;

void BM_StylingFrame(benchmark::State& state) {
    bs::OffscreenGame game(1280, 720, "P3_Body.png");
    if (!game.ready()) return state.SkipWithError(game.error().c_str());
    // Past the strip's slide-in (1.8 s): the stage at rest, every picture decoded.
    if (!game.run<P3_MakeUp_View>(P3_MakeUp_View::scene(), 120)) {
        return state.SkipWithError("the styling stage did not open");
    }
    glFinish();
    for (auto _ : state) {
        const auto start = Clock::now();
        bs::stepFrames(1);
        glFinish();
        g_frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    state.counters["draw_calls"] = game.renderer().drawCallsLastFrame();
}
BENCHMARK(BM_StylingFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_frameMs.empty()) return 0;
    const double median = bs::median(g_frameMs);
    std::printf("styling frame at rest: median %.3f ms, worst %.3f ms, median / 16.7 ms = %.3f\n", median,
                *std::max_element(g_frameMs.begin(), g_frameMs.end()), median / bs::kFrameMs);
    return 0;
}
