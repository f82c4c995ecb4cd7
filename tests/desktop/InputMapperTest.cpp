// SDL events as the player hands them to the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/desktop/InputMapper.h"

namespace {

using desktop::ActionKind;
using desktop::InputMapper;
using desktop::PlayerAction;

// A HiDPI window: 2 pixels per point.
constexpr tarnel::Size kWindow{568, 320};
// Twice the window in both directions, so a mouse position in points must come out doubled.
constexpr tarnel::Size kDrawable{1136, 640};

// The defaults describe the left button of a real mouse. Passing SDL_TOUCH_MOUSEID as `which`
// marks an event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.which = which;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    return event;
}

SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.which = which;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// Here x and y are fractions of the window from 0 to 1, unlike the mouse helpers, which take
// points. The touch device is the same for all, so fingers differ only by `id`.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 7;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    return event;
}

// A non-zero `repeat` marks a key that is being held down rather than newly pressed.
SDL_Event key(SDL_Keycode code, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = code;
    event.key.repeat = repeat;
    return event;
}

SDL_Event window(SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = id;
    return event;
}

// What the tests compare of one action; an id of -1 means the action carried no point.
struct Seen {
    ActionKind kind;
    int id = -1;
    float x = 0, y = 0;
};

// The single action an event gave, or a failure.
Seen only(const std::vector<PlayerAction>& actions) {
    EXPECT_EQ(actions.size(), 1u);
    // The failed expectation above is already recorded. This returns a placeholder because reading
    // front() of an empty vector is undefined, and a fatal ASSERT cannot be used in a function
    // that returns a value.
    if (actions.empty()) return {ActionKind::Quit};
    const PlayerAction& action = actions.front();
    if (action.points.empty()) return {action.kind};
    EXPECT_EQ(action.points.size(), 1u);
    return {action.kind, action.points[0].id, action.points[0].x, action.points[0].y};
}

// Follows one press from start to end with the same mapper, since motion only counts while the
// button is down.
TEST(InputMapper, TheLeftButtonIsFingerZeroInViewPixels) {
    InputMapper input;
    EXPECT_TRUE(input.map(mouseMotion(10, 10), kWindow, kDrawable).empty());  // hovering is no touch

    // The point (100, 50) is scaled by 1136/568 and 640/320, both 2, giving (200, 100).
    Seen down = only(input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 100, 50), kWindow, kDrawable));
    EXPECT_EQ(down.kind, ActionKind::TouchesBegin);
    EXPECT_EQ(down.id, 0);
    EXPECT_FLOAT_EQ(down.x, 200);
    EXPECT_FLOAT_EQ(down.y, 100);

    Seen moved = only(input.map(mouseMotion(110, 60), kWindow, kDrawable));
    EXPECT_EQ(moved.kind, ActionKind::TouchesMove);
    EXPECT_FLOAT_EQ(moved.x, 220);

    Seen up = only(input.map(mouseButton(SDL_MOUSEBUTTONUP, 120, 70), kWindow, kDrawable));
    EXPECT_EQ(up.kind, ActionKind::TouchesEnd);
    EXPECT_FLOAT_EQ(up.y, 140);
    // After the release the mouse is hovering again, so its motion gives nothing.
    EXPECT_TRUE(input.map(mouseMotion(130, 70), kWindow, kDrawable).empty());
}

TEST(InputMapper, OtherButtonsAndMouseEventsMadeFromTouchesAreNotTouches) {
    InputMapper input;
    // One mapper takes these in order. Had either press been counted, the release at the end would
    // give an action instead of nothing.
    const SDL_Event ignored[] = {
        mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT),
        mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        mouseMotion(6, 6, SDL_TOUCH_MOUSEID),
        mouseButton(SDL_MOUSEBUTTONUP, 5, 5),  // up without a down
    };
    for (const SDL_Event& event : ignored) EXPECT_TRUE(input.map(event, kWindow, kDrawable).empty());
    EXPECT_EQ(input.fingersDown(), 0u);
}

// Fingers and the mouse button are held together here, to show that each keeps its own id and that
// they are counted as one set.
TEST(InputMapper, FingersAreTouchesOfTheirOwnAtTheSameTime) {
    InputMapper input;
    Seen first = only(input.map(finger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f), kWindow, kDrawable));
    Seen second = only(input.map(finger(SDL_FINGERDOWN, 1002, 0.75f, 0.5f), kWindow, kDrawable));
    EXPECT_EQ(first.kind, ActionKind::TouchesBegin);
    // Id 0 stays with the mouse even while no button is down, so the first finger gets 1, whatever
    // number SDL uses for it.
    EXPECT_EQ(first.id, 1);
    EXPECT_EQ(second.id, 2);
    EXPECT_FLOAT_EQ(first.x, 284);  // normalised x drawable pixels
    EXPECT_FLOAT_EQ(first.y, 320);
    input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1), kWindow, kDrawable);
    // Two fingers and the mouse button.
    EXPECT_EQ(input.fingersDown(), 3u);

    Seen moved = only(input.map(finger(SDL_FINGERMOTION, 1002, 0.5f, 0.25f), kWindow, kDrawable));
    EXPECT_EQ(moved.kind, ActionKind::TouchesMove);
    // The motion is matched by SDL's finger id 1002, so it keeps the id 2 it was given on coming
    // down.
    EXPECT_EQ(moved.id, 2);
    // A quarter of the drawable height, 0.25 x 640.
    EXPECT_FLOAT_EQ(moved.y, 160);

    Seen lifted = only(input.map(finger(SDL_FINGERUP, 1001, 0.3f, 0.5f), kWindow, kDrawable));
    EXPECT_EQ(lifted.kind, ActionKind::TouchesEnd);
    EXPECT_EQ(lifted.id, 1);
    // The freed id is given again; fingers never seen coming down are ignored.
    EXPECT_EQ(only(input.map(finger(SDL_FINGERDOWN, 1003, 0.1f, 0.1f), kWindow, kDrawable)).id, 1);
    EXPECT_TRUE(input.map(finger(SDL_FINGERMOTION, 4242, 0.1f, 0.1f), kWindow, kDrawable).empty());
    EXPECT_TRUE(input.map(finger(SDL_FINGERUP, 4242, 0.1f, 0.1f), kWindow, kDrawable).empty());
}

// Checks that cancelling reports all held touches in one action and then forgets them.
TEST(InputMapper, CancelAllLiftsEveryFingerOnce) {
    InputMapper input;
    // With nothing held there is no action to send, so the result is empty.
    EXPECT_FALSE(input.cancelAll());
    input.map(mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kWindow, kDrawable);
    input.map(finger(SDL_FINGERDOWN, 9, 0.5f, 0.5f), kWindow, kDrawable);
    const auto cancel = input.cancelAll();
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->kind, ActionKind::TouchesCancel);
    // Fatal on failure, because the lines below index both points.
    ASSERT_EQ(cancel->points.size(), 2u);
    EXPECT_EQ(cancel->points[0].id, 0);
    // The cancel carries the position of the press in view pixels: 10 points become 20.
    EXPECT_FLOAT_EQ(cancel->points[0].x, 20);
    EXPECT_EQ(cancel->points[1].id, 1);
    EXPECT_FALSE(input.cancelAll());
    // The button is still physically down at the cancel, so its later release must not end a touch
    // that is already gone.
    EXPECT_TRUE(input.map(mouseButton(SDL_MOUSEBUTTONUP, 10, 20), kWindow, kDrawable).empty());
}

TEST(InputMapper, KeysAndWindowEvents) {
    struct Case {
        const char* what;
        SDL_Event event;
        // No value means the event must give no action at all.
        std::optional<ActionKind> kind;
    };
    // Built by hand, as the helpers above cover only mouse, finger, key and window events.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const Case cases[] = {
        {"escape", key(SDLK_ESCAPE), ActionKind::Back},
        {"android back", key(SDLK_AC_BACK), ActionKind::Back},
        {"held escape repeating", key(SDLK_ESCAPE, 1), std::nullopt},
        {"another key", key(SDLK_SPACE), std::nullopt},
        {"minimised", window(SDL_WINDOWEVENT_MINIMIZED), ActionKind::Background},
        {"focus lost", window(SDL_WINDOWEVENT_FOCUS_LOST), ActionKind::Background},
        {"restored", window(SDL_WINDOWEVENT_RESTORED), ActionKind::Foreground},
        {"focus gained", window(SDL_WINDOWEVENT_FOCUS_GAINED), ActionKind::Foreground},
        {"resized", window(SDL_WINDOWEVENT_SIZE_CHANGED), ActionKind::Resize},
        {"close button", window(SDL_WINDOWEVENT_CLOSE), ActionKind::Quit},
        {"quit", quit, ActionKind::Quit},
        {"moved", window(SDL_WINDOWEVENT_MOVED), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new mapper for each case, so nothing carries over from the one before.
        InputMapper input;
        const auto actions = input.map(c.event, kWindow, kDrawable);
        if (!c.kind) {
            EXPECT_TRUE(actions.empty());
        } else {
            // Also fails if the event gave more than one action.
            EXPECT_EQ(only(actions).kind, *c.kind);
        }
    }
}

}  // namespace
