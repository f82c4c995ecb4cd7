// The stroke benchmarks' loop: a finger already down swings between two points, one move per
// iteration, each timed with the GPU work it caused finished (glFinish).
//
//   bs::down(toolButton);
//   const tarnel::Vec2 ends[2] = {left, right};
//   bs::up(bs::swingStroke(state, ends, g_moveMs));
#pragma once

#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <vector>

#include "OffscreenGame.h"

namespace benchsupport {

// Starts at ends[0]; appends each move's milliseconds to `moveMs`; returns where the finger is.
inline tarnel::Vec2 swingStroke(benchmark::State& state, const tarnel::Vec2 (&ends)[2], std::vector<double>& moveMs) {
    using Clock = std::chrono::steady_clock;
    move(ends[0]);
    glFinish();
    int side = 1;
    for (auto _ : state) {
        const auto start = Clock::now();
        move(ends[side]);
        glFinish();
        moveMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        side = 1 - side;
    }
    return ends[1 - side];
}

}  // namespace benchsupport
