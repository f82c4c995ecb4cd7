// The player's main loop: SDL events to the game, fixed-step frames kept to real time, an
// optional script, and the session's recording.
//
// Each turn: take the window's events (in the background, sleep until one comes), then run as
// many 1/60 s frames as real time has made due (at most 0.25 s worth after a stall), each after
// what a script has due for it, and show the last one. The game always steps a fixed 1/60 s, so
// every input lands between two numbered frames, and the recording stamps it with that number:
// the headless runner replays the session frame for frame. vsync paces the turns; without it
// the loop sleeps until the next frame is due.
//
//   DesktopLoop loop(*window, app, script.get(), &recorder);   // script may be null: played by hand
//   int exitCode = loop.run();                                  // ends when the window is closed
#pragma once

#include <cstdint>
#include <string>

#include "app/desktop/DesktopWindow.h"
#include "app/desktop/InputMapper.h"
#include "app/desktop/LifecycleGate.h"
#include "app/desktop/ScriptPlayer.h"
#include "app/headless/SessionRecorder.h"
#include "tarnel/platform/Application.h"

namespace desktop {

class DesktopLoop {
public:
    DesktopLoop(DesktopWindow& window, tarnel::Application& app, ScriptPlayer* script,
                headless::SessionRecorder* recorder)
        : window_(window), gate_(app), script_(script), recorder_(recorder) {}

    // 0 when the window was closed or the script ended, 2 at a bad script line.
    int run();

private:
    void takeEvents();
    void apply(const PlayerAction& action);
    void runStep(const ScriptStep& step);
    void enterBackground();
    void enterForeground();
    // One fixed step; true when it drew a frame.
    bool frame();
    void record(const std::string& line);

    DesktopWindow& window_;
    LifecycleGate gate_;
    ScriptPlayer* script_ = nullptr;
    headless::SessionRecorder* recorder_ = nullptr;
    InputMapper input_;
    bool quit_ = false;
    bool restartClock_ = true;       // the next turn owes one frame, whatever the clock says
    bool resizeNoted_ = false;
    double scriptClock_ = 0;
    uint64_t frames_ = 0;            // fixed steps run, drawn or not (in the background)
    std::string pendingShot_;        // written from the next frame drawn
};

}  // namespace desktop
