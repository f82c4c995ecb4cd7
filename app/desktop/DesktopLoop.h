// The desktop player's main loop: SDL events to the game, real-time frames, an optional script.
//
// Each turn: take the window's events (in the background, sleep until one comes), run what a
// script has due, then one frame with the real time since the last one (at most 0.25 s) and
// show it. vsync paces the frames; without it the loop sleeps out the rest of 1/60 s.
//
//   DesktopLoop loop(*window, app, script.get());   // script may be null: played by hand
//   int exitCode = loop.run();                        // ends when the window is closed
#pragma once

#include <cstdint>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/InputMapper.h"
#include "app/desktop/LifecycleGate.h"
#include "app/desktop/ScriptPlayer.h"
#include "tarnel/platform/Application.h"

namespace desktop {

class DesktopLoop {
public:
    DesktopLoop(DesktopWindow& window, tarnel::Application& app, ScriptPlayer* script)
        : window_(window), gate_(app), script_(script) {}

    // 0 when the window was closed or the script ended, 2 at a bad script line.
    int run();

private:
    void takeEvents();
    void apply(const PlayerAction& action);
    void runStep(const ScriptStep& step);
    void enterBackground();
    void enterForeground();
    void frame(double dt);

    DesktopWindow& window_;
    LifecycleGate gate_;
    ScriptPlayer* script_ = nullptr;
    InputMapper input_;
    bool quit_ = false;
    bool restartClock_ = true;       // the next frame takes one animation interval
    double scriptClock_ = 0;
    uint64_t frames_ = 0;            // turns of the frame loop, drawn or not (in the background)
    std::string pendingShot_;        // written from the next frame drawn
};

}  // namespace desktop
