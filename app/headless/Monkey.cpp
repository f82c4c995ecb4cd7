/*
 * Plays random input on the running game and checks whether live objects pile up. play() draws one
 * kind of event at a time through playOne(); the gestures send their touches through GameInput and
 * step frames through step(), which feeds the counter a watchdog thread reads. Choices come from
 * one generator, so adding, dropping or moving a draw changes everything a seed plays after it. At
 * the end the live counts are held against those taken after the first tenth of the events.
 */
#include "app/headless/Monkey.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "tarnel/core/Director.h"
#include "tarnel/scene/Scene.h"

namespace headless {
namespace {

// A frame that has not returned after this long is a hang.
constexpr auto kHangAfter = std::chrono::seconds(60);

// Weights of the touchable things a point is picked in.
constexpr double kMenuItemWeight = 4;
// The weights are relative. With one menu item, one sprite and one backdrop on show they share
// 6.3, so about 63, 32 and 5 picks in 100.
constexpr double kSpriteWeight = 2;
constexpr double kBackdropWeight = 0.3;

// Ends the process when the frame counter stops moving while a run goes on.
class Watchdog {
public:
    // Both counters are held by reference and must outlive the watchdog. The thread is started in
    // the body, when the members it uses are ready.
    Watchdog(const std::atomic<uint64_t>& frames, const std::atomic<int64_t>& event) : frames_(frames), event_(event) {
        thread_ = std::thread([this] { watch(); });
    }
    ~Watchdog() {
        {
            // The flag is set under the lock, so the thread cannot miss it between testing it and
            // going to sleep. The lock is given up before join, as the thread needs it to wake and
            // leave.
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    void watch() {
        std::unique_lock lock(mutex_);
        uint64_t seen = frames_.load();
        // The wait gives false only when the time is up with done_ still unset, so the body runs
        // about once a minute and a spurious wake-up does not reach it.
        while (!wake_.wait_for(lock, kHangAfter, [this] { return done_; })) {
            const uint64_t now = frames_.load();
            // Progress is sampled, not timed: a frame that sticks just after a sample is noticed
            // at the second one after it, so a hang is reported 60 to 120 seconds after the last
            // frame returned.
            if (now == seen) {
                std::fprintf(stderr, "monkey: hang: a frame of event %lld has not returned after %lld s\n",
                             static_cast<long long>(event_.load()),
                             static_cast<long long>(std::chrono::seconds(kHangAfter).count()));
                std::fflush(stderr);
                // The stuck thread cannot be made to return, so the process is ended from here,
                // without destructors or tearDown.
                std::abort();
            }
            seen = now;
        }
    }

    // Atomic because the playing thread writes them while the watchdog reads.
    const std::atomic<uint64_t>& frames_;
    const std::atomic<int64_t>& event_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool done_ = false;
    std::thread thread_;
};

// Without a running scene the counts are zero, so play() allows nothing for the screen.
tarnel::LiveCounts shownNow() {
    const tarnel::Scene* scene = tarnel::Director::instance().getRunningScene();
    return scene ? tarnel::countsOnShow(*scene) : tarnel::LiveCounts{};
}

}  // namespace

std::string describeCounts(const tarnel::LiveCounts& counts) {
    return "nodes " + std::to_string(counts.nodes) + ", textures " + std::to_string(counts.textures) + ", actions " +
           std::to_string(counts.actions) + ", timers " + std::to_string(counts.timers);
}

// The runner seeds the engine's Random with the same number; the xor gives this generator another
// starting value.
Monkey::Monkey(GameInput& input, uint64_t seed) : input_(input), random_(seed ^ 0x6d6f6e6b6579ULL) {}

// Both ends are included: uniform(1, 3) can give 1, 2 or 3.
int Monkey::uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
float Monkey::unit() { return std::uniform_real_distribution<float>(0.f, 1.f)(random_); }
bool Monkey::chance(double probability) { return std::bernoulli_distribution(probability)(random_); }

// Frames are asked for one by one so the counter moves after each. A long wait handed over in one
// call could look like a hang. The count orders no other data, so relaxed is enough.
void Monkey::step(int64_t frames) {
    for (int64_t i = 0; i < frames; ++i) {
        input_.stepFrames(1);
        framesReturned_.fetch_add(1, std::memory_order_relaxed);
    }
}

tarnel::Vec2 Monkey::randomPoint() {
    const tarnel::Size view = tarnel::Director::instance().getFrameSize();
    return {unit() * view.width, unit() * view.height};
}

tarnel::Vec2 Monkey::pickPoint() {
    auto& director = tarnel::Director::instance();
    const tarnel::Scene* scene = director.getRunningScene();
    // Some 15 picks in 100 ignore the targets, so places that nothing claims are touched too.
    if (!scene || chance(0.15)) return randomPoint();
    const std::vector<tarnel::TouchTarget> targets = tarnel::touchTargets(*scene, director.getWinSize());
    // An empty list must leave here, as there would be no target to index below.
    if (targets.empty()) return randomPoint();
    std::vector<double> weights;
    weights.reserve(targets.size());
    for (const tarnel::TouchTarget& target : targets)
        weights.push_back(target.menuItem ? kMenuItemWeight : target.fillsWindow ? kBackdropWeight : kSpriteWeight);
    const tarnel::TouchTarget& target =
        targets[std::discrete_distribution<size_t>(weights.begin(), weights.end())(random_)];
    // Inside the box, away from its edges, where a press is meant.
    const tarnel::Rect& box = target.box;
    // Keeps to the middle 80 percent: a box from x 100, 200 wide, is pressed between 120 and 280.
    const tarnel::Vec2 design(box.origin.x + box.size.width * (0.1f + 0.8f * unit()),
                              box.origin.y + box.size.height * (0.1f + 0.8f * unit()));
    // Targets are in design coordinates while GameInput::touch wants view points.
    return director.convertToUI(design);
}

// The start point is not sent again, since the finger is already there; the last move is at the
// end point, where the caller lifts it.
void Monkey::moveAlong(int finger, tarnel::Vec2 from, tarnel::Vec2 to, int steps) {
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        const tarnel::Vec2 at = from + (to - from) * t;
        input_.touch(TouchPhase::Move, {finger, at.x, at.y});
        step(1);
    }
}

void Monkey::tap() {
    const tarnel::Vec2 at = pickPoint();
    input_.touch(TouchPhase::Down, {0, at.x, at.y});
    // The press is held one to three frames, so quick and slower taps both occur.
    step(uniform(1, 3));
    input_.touch(TouchPhase::Up, {0, at.x, at.y});
    step(1);
}

void Monkey::drag() {
    const tarnel::Vec2 from = pickPoint();
    // Half the drags are aimed at a touch target again, the way something is carried onto
    // something else.
    const tarnel::Vec2 to = chance(0.5) ? pickPoint() : randomPoint();
    input_.touch(TouchPhase::Down, {0, from.x, from.y});
    step(1);
    moveAlong(0, from, to, uniform(3, 20));
    input_.touch(TouchPhase::Up, {0, to.x, to.y});
    step(1);
}

// A tool carried over the face: several legs, each a few moves long.
void Monkey::stroke() {
    tarnel::Vec2 at = pickPoint();
    input_.touch(TouchPhase::Down, {0, at.x, at.y});
    step(1);
    for (int leg = uniform(2, 6); leg > 0; --leg) {
        const tarnel::Vec2 next = randomPoint();
        moveAlong(0, at, next, uniform(3, 10));
        // The next leg starts where this one ended, so the finger does not jump.
        at = next;
    }
    if (chance(0.1)) {
        input_.touch(TouchPhase::Cancel, {0, at.x, at.y});
    } else {
        input_.touch(TouchPhase::Up, {0, at.x, at.y});
    }
    step(1);
}

// Two or three fingers down together, moved in turn, lifted in any order.
void Monkey::fingers() {
    struct Finger {
        int id;
        tarnel::Vec2 at;
    };
    std::vector<Finger> down;
    const int count = uniform(2, 3);
    for (int id = 0; id < count; ++id) {
        down.push_back({id, pickPoint()});
        input_.touch(TouchPhase::Down, {id, down.back().at.x, down.back().at.y});
        // Without this frame two fingers go down within the same frame.
        if (chance(0.5)) step(1);
    }
    for (int moves = uniform(1, 8); moves > 0; --moves) {
        Finger& finger = down[static_cast<size_t>(uniform(0, count - 1))];
        // Moves three tenths of the way to a random point: from x 100 towards 500 it goes to 220.
        finger.at = finger.at + (randomPoint() - finger.at) * 0.3f;
        input_.touch(TouchPhase::Move, {finger.id, finger.at.x, finger.at.y});
        step(1);
    }
    // Each finger keeps its id and last position through the shuffle, so the lifts match the downs
    // in whatever order they come.
    std::shuffle(down.begin(), down.end(), random_);
    for (const Finger& finger : down) {
        input_.touch(TouchPhase::Up, {finger.id, finger.at.x, finger.at.y});
        if (chance(0.5)) step(1);
    }
    step(1);
}

// One wait in five lasts one to four game seconds, the others at most two thirds of a second.
void Monkey::wait() { step(chance(0.2) ? uniform(60, 240) : uniform(1, 40)); }

void Monkey::awayAndBack() {
    // Sometimes with a finger still down, as when the phone rings mid-stroke.
    if (chance(0.3)) {
        // This event sends no up or cancel for the finger; the game goes to the background with it
        // held.
        const tarnel::Vec2 at = pickPoint();
        input_.touch(TouchPhase::Down, {0, at.x, at.y});
        step(1);
    }
    input_.background();
    // Passes in the background are counted too, even when they draw nothing, so the watchdog sees
    // progress.
    step(uniform(0, 5));
    if (chance(0.3)) input_.surface();
    input_.foreground();
    step(1);
}

void Monkey::hostCallback() {
    switch (uniform(0, 2)) {
        case 0: input_.host(HostCallback::ScaleMyView, std::to_string(uniform(50, 99))); break;
        case 1: input_.host(HostCallback::IsAdColonyAdAvailable, {}); break;
        default: input_.host(HostCallback::AdColonyVideoShown, {}); break;
    }
    step(1);
}

void Monkey::playOne() {
    // The bounds add up, so a share is the distance to the bound before: 42 taps, 14 drags, 10
    // strokes, 6 finger plays, 14 waits, 5 backs, 3 aways, 1 surface and 5 host calls in 100. A
    // roll of 60 is a stroke.
    const int roll = uniform(0, 99);
    if (roll < 42) {
        tap();
    } else if (roll < 56) {
        drag();
    } else if (roll < 66) {
        stroke();
    } else if (roll < 72) {
        fingers();
    } else if (roll < 86) {
        wait();
    } else if (roll < 91) {
        input_.back();
        step(1);
    } else if (roll < 94) {
        awayAndBack();
    } else if (roll < 95) {
        input_.surface();
        step(1);
    } else {
        hostCallback();
    }
    step(uniform(0, 4));
}

int Monkey::play(int64_t events) {
    // Lives until play() returns, so the settling frames are watched as well.
    Watchdog watchdog(framesReturned_, event_);
    // 1000 events are first counted after 100, and 5 events after 1, since the tenth is rounded
    // down but never below 1.
    const int64_t checkpoint = std::max<int64_t>(1, events / 10);
    tarnel::LiveCounts early;
    for (int64_t event = 1; event <= events; ++event) {
        // Stored before the event is played, so a hang names the event that caused it.
        event_.store(event);
        playOne();
        if (event == checkpoint) early = tarnel::liveCounts();
    }
    // Let what the last events started settle, as a child putting the phone down would.
    step(120);
    const tarnel::LiveCounts last = tarnel::liveCounts();
    const tarnel::LiveCounts shown = shownNow();
    std::fflush(stdout);
    std::fprintf(stderr, "monkey: %lld events\n", static_cast<long long>(events));
    std::fprintf(stderr, "live after %lld events: %s\n", static_cast<long long>(checkpoint), describeCounts(early).c_str());
    std::fprintf(stderr, "live at the end: %s\n", describeCounts(last).c_str());
    std::fprintf(stderr, "on show at the end: %s\n", describeCounts(shown).c_str());

    struct Kind {
        const char* name;
        size_t early, last, shown;
    };
    const Kind kinds[] = {{"nodes", early.nodes, last.nodes, shown.nodes},
                          {"textures", early.textures, last.textures, shown.textures},
                          {"actions", early.actions, last.actions, shown.actions},
                          {"timers", early.timers, last.timers, shown.timers}};
    int exitCode = 0;
    // Before a tenth of a short run the game has not yet been everywhere that keeps things for good.
    if (events < kMinEventsForCounts) {
        std::fprintf(stderr, "monkey: fewer than %lld events, the counts are not compared\n",
                     static_cast<long long>(kMinEventsForCounts));
        return exitCode;
    }
    for (const Kind& kind : kinds) {
        // The screen on show is allowed on top, as it may hold more than the one at the
        // checkpoint. With 300 early and 50 on show, 350 at the end passes and 351 is a fault. The
        // loop goes on, so each kind that grew is named.
        if (kind.last > kind.early + kind.shown) {
            std::fprintf(stderr, "monkey: %s grew: %zu at the end, more than %zu after %lld events plus %zu on show\n",
                         kind.name, kind.last, kind.early, static_cast<long long>(checkpoint), kind.shown);
            exitCode = kMonkeyFault;
        }
    }
    return exitCode;
}

}  // namespace headless
