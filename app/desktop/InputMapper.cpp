/*
 * Translates each SDL event into player actions and remembers which fingers are down. map() keeps
 * begin, move and end in step for each finger, so a move or release without a matching press
 * yields nothing. It also stores the last position of each, which cancelAll() needs to end touches
 * that will get no release of their own. Both share the same state, so after a cancel, late moves
 * and releases are dropped.
 */
#include "app/desktop/InputMapper.h"

#include <SDL.h>

#include <algorithm>

namespace desktop {
namespace {

// With a window 568 points wide and a drawable of 1136 pixels the scale is 2, so x = 100 becomes
// 200. A window of zero size keeps the scale at 1 instead of dividing by zero.
tarnel::Vec2 mouseToView(int x, int y, tarnel::Size window, tarnel::Size drawable) {
    // HiDPI windows have more pixels than points.
    const float sx = window.width > 0 ? drawable.width / window.width : 1.f;
    const float sy = window.height > 0 ? drawable.height / window.height : 1.f;
    return {static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

PlayerAction touches(ActionKind kind, int id, tarnel::Vec2 point) {
    return {kind, {tarnel::TouchPoint{id, point.x, point.y}}};
}

}  // namespace

// Looks the finger up first, so an id stays the same from press to release. A new finger takes the
// lowest number not in use: with 1 and 3 held, it gets 2.
std::optional<int> InputMapper::fingerId(FingerKey key, bool create) {
    if (auto found = fingers_.find(key); found != fingers_.end()) return found->second;
    if (!create) return std::nullopt;
    int id = kMouseFinger + 1;
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& entry) { return entry.second == id; })) ++id;
    fingers_[key] = id;
    return id;
}

std::vector<PlayerAction> InputMapper::map(const SDL_Event& event, tarnel::Size window, tarnel::Size drawable) {
    std::vector<PlayerAction> actions;
    switch (event.type) {
        case SDL_QUIT: actions.push_back({ActionKind::Quit, {}}); break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                // Minimizing can bring both events and so two Background actions; DesktopLoop
                // checks whether it is already in the background before it acts.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_FOCUS_LOST: actions.push_back({ActionKind::Background, {}}); break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_FOCUS_GAINED: actions.push_back({ActionKind::Foreground, {}}); break;
                // One resize can bring both events. The action carries no size: DesktopLoop reads
                // the drawable size itself and skips one it already has.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: actions.push_back({ActionKind::Resize, {}}); break;
                case SDL_WINDOWEVENT_CLOSE: actions.push_back({ActionKind::Quit, {}}); break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            // Holding the key down sends repeats, which are skipped so that one press is one Back.
            if (!event.key.repeat && (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK))
                actions.push_back({ActionKind::Back, {}});
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseDown_) break;
            mouseDown_ = true;
            lastMouse_ = mouseToView(event.button.x, event.button.y, window, drawable);
            actions.push_back(touches(ActionKind::TouchesBegin, kMouseFinger, lastMouse_));
            break;
        case SDL_MOUSEMOTION:
            // Motion with the button up is only hovering, not a touch.
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            lastMouse_ = mouseToView(event.motion.x, event.motion.y, window, drawable);
            actions.push_back(touches(ActionKind::TouchesMove, kMouseFinger, lastMouse_));
            break;
        case SDL_MOUSEBUTTONUP:
            // mouseDown_ is false after cancelAll(), so a button released later does not end a
            // touch that was already cancelled.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            lastMouse_ = mouseToView(event.button.x, event.button.y, window, drawable);
            actions.push_back(touches(ActionKind::TouchesEnd, kMouseFinger, lastMouse_));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger ids are unique only within one touch device, so the device is part of
            // the key.
            const FingerKey key{static_cast<int64_t>(event.tfinger.touchId), static_cast<int64_t>(event.tfinger.fingerId)};
            const bool down = event.type == SDL_FINGERDOWN;
            if (down && fingers_.contains(key)) break;  // a second down for the same finger
            const auto id = fingerId(key, down);
            if (!id) break;  // moved or lifted without having come down (it began off the window)
            // SDL gives finger positions as fractions of the window, not in points: x = 0.25 on a
            // drawable 1136 pixels wide is 284. mouseToView would be wrong here.
            const tarnel::Vec2 point{event.tfinger.x * drawable.width, event.tfinger.y * drawable.height};
            lastFingerPoints_[*id] = point;
            const ActionKind kind = down ? ActionKind::TouchesBegin
                                         : event.type == SDL_FINGERUP ? ActionKind::TouchesEnd : ActionKind::TouchesMove;
            actions.push_back(touches(kind, *id, point));
            // Forgotten only after the action has been built with its id; from here on the next
            // new finger may reuse that id.
            if (event.type == SDL_FINGERUP) {
                fingers_.erase(key);
                lastFingerPoints_.erase(*id);
            }
            break;
        }
        default: break;
    }
    return actions;
}

std::optional<PlayerAction> InputMapper::cancelAll() {
    PlayerAction cancel{ActionKind::TouchesCancel, {}};
    if (mouseDown_) cancel.points.push_back({kMouseFinger, lastMouse_.x, lastMouse_.y});
    for (const auto& [key, id] : fingers_) {
        // Each id in fingers_ has an entry here, because map() stores the point right after
        // handing out the id.
        const tarnel::Vec2 point = lastFingerPoints_[id];
        cancel.points.push_back({id, point.x, point.y});
    }
    mouseDown_ = false;
    fingers_.clear();
    lastFingerPoints_.clear();
    // With nothing down there is no cancel at all, so a caller does not get one without points.
    if (cancel.points.empty()) return std::nullopt;
    return cancel;
}

}  // namespace desktop
