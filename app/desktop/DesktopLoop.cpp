#include "app/desktop/DesktopLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <span>

#include "app/headless/ViewMapping.h"
#include "bridge/HostCallbacks.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// After a long stall (a debugger, a slow first load) the game catches up this much at most.
constexpr double kMaxCatchUpSeconds = 0.25;
// How long the loop sleeps between looks at the queue while in the background.
constexpr int kBackgroundWaitMs = 100;

const char* phaseName(ActionKind kind) {
    switch (kind) {
        case ActionKind::TouchesBegin: return "down";
        case ActionKind::TouchesMove: return "move";
        case ActionKind::TouchesEnd: return "up";
        default: return "cancel";
    }
}

const char* callbackName(headless::HostCallback callback) {
    switch (callback) {
        case headless::HostCallback::ScaleMyView: return "ScaleMyView";
        case headless::HostCallback::IsAdColonyAdAvailable: return "isAdColonyAdAvailable";
        case headless::HostCallback::AdColonyVideoShown: return "AdColonyVideoShown";
    }
    return "ScaleMyView";
}

}  // namespace

int DesktopLoop::run() {
    auto& director = tarnel::Director::instance();
    const double step = director.getAnimationInterval();
    const int maxSteps = std::max(1, static_cast<int>(kMaxCatchUpSeconds / step));
    Clock::time_point last = Clock::now();
    double owed = 0;  // real seconds not yet stepped
    bool scriptDone = false;
    while (!quit_ && !scriptDone) {
        takeEvents();
        if (quit_) break;

        const Clock::time_point now = Clock::now();
        owed += std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kMaxCatchUpSeconds);
        last = now;
        if (restartClock_) owed = step;  // the first frame, or the first after the background: time away is none
        restartClock_ = false;
        const int due = std::min(maxSteps, static_cast<int>(std::floor(owed / step + 1e-6)));
        owed = std::max(0.0, owed - due * step);

        bool drew = false;
        for (int i = 0; i < due && !quit_; ++i) {
            if (script_) {
                scriptClock_ += step;
                for (const ScriptStep& scripted : script_->due(scriptClock_, frames_)) runStep(scripted);
                scriptDone = script_->finished();
            }
            drew = frame() || drew;  // also after the script's last line, so a shot it asked for is taken
            if (scriptDone) break;
        }
        if (drew) window_.present();

        // Without vsync (or with nothing drawn), sleep until the next frame is due rather than spin.
        if (!drew || !window_.hasVsync() || gate_.inBackground()) {
            const double left = step - owed - std::chrono::duration<double>(Clock::now() - now).count();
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

void DesktopLoop::record(const std::string& line) {
    if (recorder_) recorder_->input(tarnel::Director::instance().getTotalFrames(), line);
}

void DesktopLoop::apply(const PlayerAction& action) {
    auto& director = tarnel::Director::instance();
    switch (action.kind) {
        case ActionKind::TouchesBegin:
        case ActionKind::TouchesMove:
        case ActionKind::TouchesEnd:
        case ActionKind::TouchesCancel:
            // One finger a call, as a recording's lines replay them.
            for (const tarnel::TouchPoint& point : action.points) {
                if (recorder_)
                    recorder_->touch(director.getTotalFrames(), phaseName(action.kind), point, director.getWinSize(),
                                     director.getFrameSize());
                const std::span<const tarnel::TouchPoint> one(&point, 1);
                switch (action.kind) {
                    case ActionKind::TouchesBegin: director.handleTouchesBegin(one); break;
                    case ActionKind::TouchesMove: director.handleTouchesMove(one); break;
                    case ActionKind::TouchesEnd: director.handleTouchesEnd(one); break;
                    default: director.handleTouchesCancel(one); break;
                }
            }
            break;
        case ActionKind::Back:
            record("back");
            director.handleBackKey();
            break;
        // A script decides the lifecycle itself; a window without a manager may lose focus at random.
        case ActionKind::Background:
            if (!script_) enterBackground();
            break;
        case ActionKind::Foreground:
            if (!script_) enterForeground();
            break;
        case ActionKind::Resize: {
            const tarnel::Size drawable = window_.drawablePixels();
            if (drawable.isEmpty() || drawable == director.getFrameSize()) break;
            director.setFrameSize(drawable);
            if (recorder_ && !resizeNoted_) {
                resizeNoted_ = true;
                tarnel::log("recording: the window was resized; a replay keeps the first size, so touches land "
                            "on the same layout points of a window of that size");
            }
            break;
        }
        case ActionKind::Quit: quit_ = true; break;
    }
}

void DesktopLoop::enterBackground() {
    // Fingers held while the window goes away never come up.
    if (auto cancel = input_.cancelAll()) apply(*cancel);
    if (gate_.inBackground()) return;
    record("background");
    gate_.enterBackground();
}

void DesktopLoop::enterForeground() {
    if (!gate_.inBackground()) return;
    record("foreground");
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
        case ScriptStep::Kind::Back: apply({ActionKind::Back, {}}); break;
        case ScriptStep::Kind::Background: enterBackground(); break;
        case ScriptStep::Kind::Foreground: enterForeground(); break;
        case ScriptStep::Kind::Surface: tarnel::log("desktop: the window keeps its GL context; surface ignored"); break;
        case ScriptStep::Kind::Host: {
            std::string line = std::string("host ") + callbackName(step.callback);
            if (step.callback == headless::HostCallback::ScaleMyView) line += " " + step.argument;
            record(line);
            director.runOnGameThread([which = step.callback, argument = step.argument] {
                switch (which) {
                    case headless::HostCallback::ScaleMyView: onHostScaleMyView(argument); break;
                    case headless::HostCallback::IsAdColonyAdAvailable: onHostAdColonyAdAvailable(); break;
                    case headless::HostCallback::AdColonyVideoShown: onHostAdColonyVideoShown(); break;
                }
            });
            break;
        }
        case ScriptStep::Kind::Shot: pendingShot_ = step.argument; break;
        case ScriptStep::Kind::Quit: quit_ = true; break;
    }
}

bool DesktopLoop::frame() {
    auto& director = tarnel::Director::instance();
    // While stopped this only runs the queued game-thread work, so host callbacks still land.
    director.mainLoop(static_cast<float>(director.getAnimationInterval()));
    ++frames_;
    if (recorder_) recorder_->frameDone(director.getTotalFrames());
    if (!director.isAnimating()) {
        if (!pendingShot_.empty()) tarnel::log("desktop: shot %s skipped: in the background", pendingShot_.c_str());
        pendingShot_.clear();
        return false;
    }
    // Read now, before a later step of this turn draws over it.
    if (!pendingShot_.empty()) {
        window_.writeShot(pendingShot_);
        pendingShot_.clear();
    }
    return true;
}

}  // namespace desktop
