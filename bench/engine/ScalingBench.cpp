// How the engine's bookkeeping grows with the number of nodes: 1k, 10k and 100k nodes for each
// case. Every case should cost about ten times more at 100k than at 10k; the summary printed at
// the end (see BenchMain.cpp) gives the growth and the per-node cost of a static frame.
//
// Cases that build their nodes outside the timed part start it with the caches emptied: the
// build would otherwise leave a small tree wholly in cache and a large one mostly not, and the
// growth would then measure the cache's size rather than the engine.
//
//   build/bin/belvaro-bench-engine --benchmark_filter=Scaling
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tarnel/actions/Actions.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Scheduler.h"
#include "tarnel/core/Touch.h"
#include "tarnel/core/TouchDispatcher.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

namespace {

using namespace tarnel;

constexpr float kStep = 1.0f / 60;

// Larger than the last-level cache, so reading it through evicts whatever the set-up left there.
constexpr size_t kEvictionBytes = size_t{96} << 20;

void evictCaches() {
    static std::vector<unsigned char> buffer(kEvictionBytes, 1);
    unsigned sum = 0;
    for (size_t i = 0; i < buffer.size(); i += 64) sum += buffer[i]++;
    benchmark::DoNotOptimize(sum);
}

Scene* freshRunningScene() {
    Director::reset();
    Director& director = Director::instance();
    director.setFrameSize({1280, 720});
    director.setDesignResolutionSize(568, 320, ResolutionPolicy::ExactFit);
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    director.mainLoop(kStep);
    return scene;
}

// A node holding `count` plain children, not yet in the scene.
Node* containerOf(int64_t count) {
    Node* container = Node::create();
    for (int64_t i = 0; i < count; ++i) {
        Node* node = Node::create();
        node->setPosition(Vec2(static_cast<float>(i % 500), static_cast<float>(i % 300)));
        container->addChild(node, static_cast<int>(i % 3));
    }
    return container;
}

// Nodes that run an action loop leave the scene, and are freed with their actions.
void BM_Scaling_TeardownWithActions(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    int64_t calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        Node* container = containerOf(state.range(0));
        scene->addChild(container);
        for (Node* node : container->getChildren()) {
            node->runAction(RepeatForever::create(Sequence::create(
                MoveBy::create(0.5f, Vec2(10, 0)), RotateBy::create(0.25f, 30), CallFunc::create([&calls] { ++calls; }))));
        }
        Director::instance().mainLoop(kStep);
        evictCaches();
        state.ResumeTiming();
        container->removeFromParent();
        AutoreleasePool::instance().clear();
    }
    benchmark::DoNotOptimize(calls);
    Director::reset();
}

// Every node asks for per-frame updates, one frame runs them, then the nodes leave.
void BM_Scaling_ScheduleUpdateTeardown(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    for (auto _ : state) {
        state.PauseTiming();
        Node* container = containerOf(state.range(0));
        scene->addChild(container);
        Director::instance().mainLoop(kStep);
        evictCaches();
        state.ResumeTiming();
        for (Node* node : container->getChildren()) node->scheduleUpdate();
        Director::instance().getScheduler().update(kStep);
        container->removeFromParent();
        AutoreleasePool::instance().clear();
    }
    Director::reset();
}

// Named timers: two per node, asked for again while pending, looked up, run a frame, unscheduled by name.
void BM_Scaling_NamedTimers(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    int64_t calls = 0;
    const ScheduleKey blink = "blink";
    const ScheduleKey later = "later";
    for (auto _ : state) {
        state.PauseTiming();
        Node* container = containerOf(state.range(0));
        scene->addChild(container);
        Director::instance().mainLoop(kStep);
        const std::vector<Node*> nodes = container->getChildren();
        evictCaches();
        state.ResumeTiming();
        for (Node* node : nodes) {
            node->schedule([&calls](float) { ++calls; }, blink, 0.5f);
            node->scheduleOnce([&calls](float) { ++calls; }, later, 0.25f);
            node->scheduleOnce([&calls](float) { ++calls; }, later, 0.5f);  // pending: kept as it was
        }
        Director::instance().getScheduler().update(kStep);
        for (Node* node : nodes) {
            if (node->isScheduled(later)) node->unschedule(later);
            node->unschedule(blink);
        }
        state.PauseTiming();
        container->removeFromParent();
        AutoreleasePool::instance().clear();
        state.ResumeTiming();
    }
    benchmark::DoNotOptimize(calls);
    Director::reset();
}

class CountingHandler : public TouchDelegate {
public:
    bool onTouchBegan(Touch*) override { return ++began % 97 == 0; }
    void onTouchesBegan(const std::vector<Touch*>&) override { ++began; }
    int64_t began = 0;
};

// Handlers of both kinds and mixed priorities register, one tap goes through them, they unregister.
void BM_Scaling_TouchRegistration(benchmark::State& state) {
    freshRunningScene();
    TouchDispatcher& dispatcher = Director::instance().getTouchDispatcher();
    std::vector<CountingHandler> handlers(static_cast<size_t>(state.range(0)));
    RefPtr<Touch> touch(new Touch());
    touch->release();
    const std::vector<Touch*> touches{touch.get()};
    for (auto _ : state) {
        for (size_t i = 0; i < handlers.size(); ++i) {
            const int priority = static_cast<int>(i % 5) * 10 - 20;
            if (i % 2 == 0) {
                dispatcher.addTargetedDelegate(&handlers[i], priority, i % 4 == 0);
            } else {
                dispatcher.addStandardDelegate(&handlers[i], priority);
            }
        }
        dispatcher.dispatch(TouchPhase::Began, touches);
        dispatcher.dispatch(TouchPhase::Ended, touches);
        for (CountingHandler& handler : handlers) dispatcher.removeDelegate(&handler);
    }
    benchmark::DoNotOptimize(handlers.front().began);
    Director::reset();
}

// A running node's children all leave at once.
void BM_Scaling_RemoveAllChildren(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    for (auto _ : state) {
        state.PauseTiming();
        Node* container = containerOf(state.range(0));
        scene->addChild(container);
        evictCaches();
        state.ResumeTiming();
        container->removeAllChildren();
        state.PauseTiming();
        container->removeFromParent();
        AutoreleasePool::instance().clear();
        state.ResumeTiming();
    }
    Director::reset();
}

// A frame where nothing moves: sprites in groups of 50, turned and scaled, drawn on the null
// renderer (the CPU side of update + visit).
void BM_Scaling_StaticFrame(benchmark::State& state) {
    Scene* scene = freshRunningScene();
    Image image;
    image.width = 4;
    image.height = 4;
    image.rgba.assign(4 * 4 * 4, 255);
    Texture2D* texture = Texture2D::createWithImage(image);
    const int64_t count = state.range(0);
    Node* group = nullptr;
    for (int64_t i = 0; i < count; ++i) {
        if (i % 50 == 0) {
            group = Node::create();
            group->setPosition(Vec2(static_cast<float>(i % 400), static_cast<float>(i % 200)));
            group->setRotation(static_cast<float>(i % 360));
            scene->addChild(group);
        }
        Sprite* sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(Vec2(static_cast<float>(i % 17), static_cast<float>(i % 13)));
        sprite->setRotation(static_cast<float>((i * 7) % 360));
        sprite->setScale(0.5f + static_cast<float>(i % 4) * 0.25f);
        group->addChild(sprite, static_cast<int>(i % 3) - 1);
    }
    Director& director = Director::instance();
    director.mainLoop(kStep);
    for (auto _ : state) director.mainLoop(kStep);
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    Director::reset();
}

#define SCALING_CASE(fn) BENCHMARK(fn)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
// Set-up and eviction are untimed but not free: a fixed count of rounds keeps the small sizes
// from repeating them for minutes.
#define SCALING_CASE_COLD(fn)                                                              \
    BENCHMARK(fn)->Arg(1000)->Iterations(200)->Unit(benchmark::kMillisecond);              \
    BENCHMARK(fn)->Arg(10000)->Iterations(60)->Unit(benchmark::kMillisecond);              \
    BENCHMARK(fn)->Arg(100000)->Iterations(12)->Unit(benchmark::kMillisecond)
SCALING_CASE_COLD(BM_Scaling_TeardownWithActions);
SCALING_CASE_COLD(BM_Scaling_ScheduleUpdateTeardown);
SCALING_CASE_COLD(BM_Scaling_NamedTimers);
SCALING_CASE(BM_Scaling_TouchRegistration);
SCALING_CASE_COLD(BM_Scaling_RemoveAllChildren);
SCALING_CASE(BM_Scaling_StaticFrame);

}  // namespace
