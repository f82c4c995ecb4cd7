// What can be done to the running game from outside, one input at a time: the headless runner
// does it for script lines and for random play, recording each input as it goes.
//
//   input.touch(TouchPhase::Down, {0, 640.f, 360.f});   // surface pixels, origin top left
//   input.stepFrames(1);
#pragma once

#include <cstdint>
#include <string>

#include "app/headless/ScriptCommand.h"
#include "tarnel/core/Director.h"

namespace headless {

enum class TouchPhase : uint8_t { Down, Move, Up, Cancel };

class GameInput {
public:
    virtual ~GameInput() = default;
    virtual void touch(TouchPhase phase, tarnel::TouchPoint viewPoint) = 0;
    virtual void back() = 0;
    virtual void background() = 0;
    virtual void foreground() = 0;
    // The surface is lost and made again (native init's second branch).
    virtual void surface() = 0;
    virtual void host(HostCallback callback, const std::string& argument) = 0;
    virtual void stepFrames(int64_t count) = 0;
};

}  // namespace headless
