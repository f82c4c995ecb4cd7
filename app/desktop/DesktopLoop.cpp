#include "app/desktop/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <span>

#include "app/headless/ViewMapping.h"
#include "bridge/HostCallbacks.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// A frame after a long stall (a debugger, a slow first load) counts as this long at most.
constexpr double kMaxFrameSeconds = 0.25;
// How long the loop sleeps between looks at the queue while in the background.
constexpr int kBackgroundWaitMs = 100;

}  // namespace

int DesktopLoop::run() {
    auto& director = tarnel::Director::instance();
    Clock::time_point last = Clock::now();
    while (!quit_) {
        takeEvents();
        if (quit_) break;

        const Clock::time_point now = Clock::now();
        double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxFrameSeconds);
        if (restartClock_) dt = director.getAnimationInterval();
        restartClock_ = false;
        last = now;

        bool scriptDone = false;
        if (script_) {
            scriptClock_ += dt;
            for (const ScriptStep& step : script_->due(scriptClock_, frames_)) runStep(step);
            scriptDone = script_->finished();
        }
        frame(dt);  // also after the script's last line, so a shot it asked for is taken
        if (scriptDone) break;

        // Without vsync, sleep out the rest of the frame rather than spin.
        if (!window_.hasVsync() || gate_.inBackground()) {
            const double spent = std::chrono::duration<double>(Clock::now() - now).count();
            const double left = director.getAnimationInterval() - spent;
            if (left > 0.001) SDL_Delay(static_cast<Uint32>(left * 1000));
        }
    }
    if (script_ && script_->failed()) {
        std::fflush(stdout);
        std::fprintf(stderr, "belvaro: %s\n", script_->errorText().c_str());
        return 2;
    }
    return 0;
}

void DesktopLoop::takeEvents() {
    SDL_Event event;
    // In the background nothing is drawn: sleep until the window comes back (a script keeps time).
    if (gate_.inBackground() && !script_) {
        if (SDL_WaitEventTimeout(&event, kBackgroundWaitMs)) {
            for (const PlayerAction& action : input_.map(event, window_.windowPoints(), window_.drawablePixels()))
                apply(action);
        }
    }
    while (!quit_ && SDL_PollEvent(&event)) {
        for (const PlayerAction& action : input_.map(event, window_.windowPoints(), window_.drawablePixels()))
            apply(action);
    }
}

void DesktopLoop::apply(const PlayerAction& action) {
    auto& director = tarnel::Director::instance();
    const std::span<const tarnel::TouchPoint> points(action.points);
    switch (action.kind) {
        case ActionKind::TouchesBegin: director.handleTouchesBegin(points); break;
        case ActionKind::TouchesMove: director.handleTouchesMove(points); break;
        case ActionKind::TouchesEnd: director.handleTouchesEnd(points); break;
        case ActionKind::TouchesCancel: director.handleTouchesCancel(points); break;
        case ActionKind::Back: director.handleBackKey(); break;
        // A script decides the lifecycle itself; a window without a manager may lose focus at random.
        case ActionKind::Background:
            if (!script_) enterBackground();
            break;
        case ActionKind::Foreground:
            if (!script_) enterForeground();
            break;
        case ActionKind::Resize: {
            const tarnel::Size drawable = window_.drawablePixels();
            if (!drawable.isEmpty()) director.setFrameSize(drawable);
            break;
        }
        case ActionKind::Quit: quit_ = true; break;
    }
}

void DesktopLoop::enterBackground() {
    // Fingers held while the window goes away never come up.
    if (auto cancel = input_.cancelAll()) apply(*cancel);
    gate_.enterBackground();
}

void DesktopLoop::enterForeground() {
    if (gate_.enterForeground()) restartClock_ = true;  // the time away is not a frame
}

void DesktopLoop::runStep(const ScriptStep& step) {
    auto& director = tarnel::Director::instance();
    switch (step.kind) {
        case ScriptStep::Kind::Touch: {
            const tarnel::Vec2 view =
                headless::layoutToView(step.layoutPoint, director.getWinSize(), director.getFrameSize());
            apply({step.touch, {tarnel::TouchPoint{step.finger, view.x, view.y}}});
            break;
        }
        case ScriptStep::Kind::Back: director.handleBackKey(); break;
        case ScriptStep::Kind::Background: enterBackground(); break;
        case ScriptStep::Kind::Foreground: enterForeground(); break;
        case ScriptStep::Kind::Surface: tarnel::log("desktop: the window keeps its GL context; surface ignored"); break;
        case ScriptStep::Kind::Host:
            director.runOnGameThread([which = step.callback, argument = step.argument] {
                switch (which) {
                    case headless::HostCallback::ScaleMyView: onHostScaleMyView(argument); break;
                    case headless::HostCallback::IsAdColonyAdAvailable: onHostAdColonyAdAvailable(); break;
                    case headless::HostCallback::AdColonyVideoShown: onHostAdColonyVideoShown(); break;
                }
            });
            break;
        case ScriptStep::Kind::Shot: pendingShot_ = step.argument; break;
        case ScriptStep::Kind::Quit: quit_ = true; break;
    }
}

void DesktopLoop::frame(double dt) {
    auto& director = tarnel::Director::instance();
    // While stopped this only runs the queued game-thread work, so host callbacks still land.
    director.mainLoop(static_cast<float>(dt));
    ++frames_;
    if (!director.isAnimating()) {
        if (!pendingShot_.empty()) tarnel::log("desktop: shot %s skipped: in the background", pendingShot_.c_str());
        pendingShot_.clear();
        return;
    }
    if (!pendingShot_.empty()) {
        window_.writeShot(pendingShot_);
        pendingShot_.clear();
    }
    window_.present();
}

}  // namespace desktop
