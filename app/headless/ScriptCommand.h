// One line of a headless runner script, parsed, and the parser itself (pure: no engine state).
//
// Lines hold one command each; "#" starts a comment, blank lines are skipped. Points are
// in the 1024 x 768 layout space, y up.
//
//   ScriptLine line = parseScriptLine("drag 100 200 300 200 5");
//   if (!line.error.empty()) { /* report "line N: " + line.error, exit 2 */ }
//   else if (line.command) { /* run *line.command */ }
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "tarnel/base/Geometry.h"

namespace headless {

enum class CommandKind : uint8_t {
    Frames,      // wait SECONDS, frames N: step `frames` frames
    Tap,         // tap X Y
    Down,        // down X Y [FINGER]
    Move,        // move X Y [FINGER]
    Up,          // up X Y [FINGER]
    Cancel,      // cancel X Y [FINGER]: the platform took the finger away
    Drag,        // drag X1 Y1 X2 Y2 [STEPS]
    Back,        // the Back key
    Background,  // the application enters the background
    Foreground,  // the application comes back
    Surface,     // the rendering surface is re-created
    Host,        // host NAME [ARG]: one host callback
    Shot,        // shot FILE: a PNG of the window
    Quit,        // ends the script
    Recording,   // recording: from here on inputs step no frames of their own
};

// The host callbacks a script can call, by their Java-side function names.
enum class HostCallback : uint8_t { ScaleMyView, IsAdColonyAdAvailable, AdColonyVideoShown };

struct ScriptCommand {
    CommandKind kind = CommandKind::Frames;
    int64_t frames = 0;
    tarnel::Vec2 from;            // tap/down/move/up/cancel point, or where a drag starts
    int finger = 0;               // down/move/up/cancel: the finger's id
    tarnel::Vec2 to;              // where a drag ends
    int steps = 10;               // moves of a drag
    HostCallback callback = HostCallback::ScaleMyView;
    std::string argument;         // host callback argument, or the shot's file name
};

// A blank or comment line has neither a command nor an error.
struct ScriptLine {
    std::optional<ScriptCommand> command;
    std::string error;
};

// Longest wait a script may ask for (one simulated hour), so a typo cannot hang a run.
inline constexpr int64_t kMaxScriptFrames = 60 * 60 * 60;
inline constexpr int kMaxDragSteps = 10000;
// Finger ids a script may name (0 when left out).
inline constexpr int kMaxFinger = 99;

ScriptLine parseScriptLine(std::string_view line);

// The frames a wait of `seconds` steps: round(seconds * 60).
int64_t framesForSeconds(double seconds);

}  // namespace headless
