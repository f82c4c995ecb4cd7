// Turns SDL events into what the player does with them: touches in view pixels (origin top
// left), the Back key, going to the background and back, a new drawable size, the end.
//
// The left mouse button is finger 0; touch-screen fingers get the lowest free ids from 1, so
// several fingers and the mouse can be down together. Mouse events that SDL makes up from
// touches are dropped (the fingers already arrive themselves).
//
//   InputMapper input;
//   for (const PlayerAction& action : input.map(event, windowPoints, drawablePixels)) apply(action);
//   if (auto cancel = input.cancelAll()) apply(*cancel);    // e.g. when the window goes away
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/core/Director.h"

union SDL_Event;

namespace desktop {

enum class ActionKind : uint8_t {
    TouchesBegin,
    TouchesMove,
    TouchesEnd,
    TouchesCancel,
    Back,
    Background,
    Foreground,
    Resize,  // the drawable size may have changed
    Quit,
};

struct PlayerAction {
    ActionKind kind = ActionKind::Quit;
    std::vector<tarnel::TouchPoint> points;  // touches only
};

inline constexpr int kMouseFinger = 0;

class InputMapper {
public:
    // `windowPoints` is what mouse coordinates are measured in, `drawablePixels` the view.
    std::vector<PlayerAction> map(const SDL_Event& event, tarnel::Size windowPoints, tarnel::Size drawablePixels);
    // One cancel for every finger still down (the mouse included), then none are down.
    std::optional<PlayerAction> cancelAll();
    // Fingers down now, the mouse included.
    size_t fingersDown() const { return fingers_.size() + (mouseDown_ ? 1 : 0); }

private:
    using FingerKey = std::pair<int64_t, int64_t>;  // touch device, finger
    // The id a finger got when it came down; a new one when `create`, nullopt when unknown.
    std::optional<int> fingerId(FingerKey key, bool create);

    bool mouseDown_ = false;
    tarnel::Vec2 lastMouse_;
    std::map<FingerKey, int> fingers_;
    std::map<int, tarnel::Vec2> lastFingerPoints_;
};

}  // namespace desktop
