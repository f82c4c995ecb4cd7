// Random play: taps, drags, several-step strokes, several fingers at once, Back, going away and
// back, surface loss and host callbacks, aimed mostly at what can be touched on the running
// screen (its menu items and sprites, read from the live scene), so that it gets everywhere a
// child can. Deterministic for a seed: the same seed plays the same game.
//
// It checks what long play must hold: every frame returns (a watchdog ends a run whose frame
// has not returned after a minute), and the live node, texture, action and timer counts at the
// end are no higher than a tenth of the way in plus what the screen on show holds (in runs of
// kMinEventsForCounts events or more).
//
//   Monkey monkey(runner, seed);
//   int exitCode = monkey.play(5000);   // 0, or kMonkeyFault with the reason on standard error
#pragma once

#include <atomic>
#include <cstdint>
#include <random>
#include <string>

#include "app/headless/GameInput.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/scene/SceneCensus.h"

namespace headless {

// The exit code of a run in which random play found a fault.
inline constexpr int kMonkeyFault = 3;
// Runs shorter than this do not compare their counts.
inline constexpr int64_t kMinEventsForCounts = 200;
// Most events a run may ask for.
inline constexpr int64_t kMaxMonkeyEvents = 100'000'000;

class Monkey {
public:
    Monkey(GameInput& input, uint64_t seed);

    // Plays `events` events and prints the counts; 0, or kMonkeyFault when they grew.
    int play(int64_t events);

private:
    // One event of a kind picked at random.
    void playOne();
    void tap();
    void drag();
    void stroke();
    void fingers();
    void wait();
    void awayAndBack();
    void hostCallback();
    void step(int64_t frames);

    // A point to touch, in surface pixels: mostly inside something touchable.
    tarnel::Vec2 pickPoint();
    tarnel::Vec2 randomPoint();
    // `to` approached from `from` in `steps` moves of `finger`, one frame each.
    void moveAlong(int finger, tarnel::Vec2 from, tarnel::Vec2 to, int steps);
    int uniform(int low, int high);  // low..high inclusive
    float unit();                    // [0, 1)
    bool chance(double probability);

    GameInput& input_;
    std::mt19937_64 random_;
    std::atomic<int64_t> event_{0};          // the event being played (the watchdog names it)
    std::atomic<uint64_t> framesReturned_{0};
};

// "nodes N, textures T, actions A, timers M".
std::string describeCounts(const tarnel::LiveCounts& counts);

}  // namespace headless
