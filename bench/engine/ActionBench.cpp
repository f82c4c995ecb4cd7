// Per-frame cost of the action manager and scheduler with many nodes, each running
// RepeatForever(Sequence(MoveBy, ScaleTo, DelayTime, CallFunc)). Linear in the node count.
//
//   build/bin/belvaro-bench-engine --benchmark_filter=Scheduler
#include <benchmark/benchmark.h>

#include <cstdint>

#include "tarnel/actions/Actions.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/scene/Scene.h"

namespace {

using namespace tarnel;

constexpr float kStep = 1.0f / 60;

// A running scene with `count` nodes, each with its own action loop; the callbacks count up.
void buildScene(int64_t count, int64_t& calls) {
    Director::reset();
    Director& director = Director::instance();
    director.setFrameSize({1280, 720});
    director.setDesignResolutionSize(568, 320, ResolutionPolicy::ExactFit);
    Scene* scene = Scene::create();
    for (int64_t i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(Vec2(static_cast<float>(i % 500), static_cast<float>(i % 300)));
        node->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5f, Vec2(10, 0)), ScaleTo::create(0.25f, 1.5f), DelayTime::create(0.1f),
            CallFunc::create([&calls] { ++calls; }))));
        scene->addChild(node);
    }
    director.runWithScene(scene);
    // Past the first frame, so the pool is drained and every action has started stepping.
    director.mainLoop(kStep);
}

// Actions, per-frame updates and timers: what the scheduler does in one frame.
void BM_SchedulerUpdate(benchmark::State& state) {
    int64_t calls = 0;
    buildScene(state.range(0), calls);
    Scheduler& scheduler = Director::instance().getScheduler();
    for (auto _ : state) scheduler.update(kStep);
    benchmark::DoNotOptimize(calls);
    state.SetComplexityN(state.range(0));
    state.counters["nodes"] = static_cast<double>(state.range(0));
    Director::reset();
}
BENCHMARK(BM_SchedulerUpdate)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

// A whole frame with nothing to draw on (the null renderer): the above plus the tree walk.
void BM_MainLoop(benchmark::State& state) {
    int64_t calls = 0;
    buildScene(state.range(0), calls);
    Director& director = Director::instance();
    for (auto _ : state) director.mainLoop(kStep);
    benchmark::DoNotOptimize(calls);
    state.SetComplexityN(state.range(0));
    Director::reset();
}
BENCHMARK(BM_MainLoop)->Arg(1000)->Arg(2000)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
