/*
 * Turns script commands into a queue of steps and waits, and hands out the steps whose time has
 * come. due() reads a command only when the queue is empty, expand() appends its items, and the
 * loop goes on until a wait holds or the script is finished. Waits are measured from the clock and
 * frame count passed to due(), so both must keep counting from one call to the next.
 */
#include "app/desktop/ScriptPlayer.h"

namespace desktop {
namespace {

// Float sums of frame times land a hair short of a round deadline.
constexpr double kClockSlack = 1e-6;

}  // namespace

void ScriptPlayer::addTouch(ActionKind kind, tarnel::Vec2 point, int finger, bool alwaysFrame) {
    ScriptStep step;
    step.kind = ScriptStep::Kind::Touch;
    step.touch = kind;
    step.layoutPoint = point;
    step.finger = finger;
    addStep(step);
    addFrame(alwaysFrame);
}

void ScriptPlayer::expand(const headless::ScriptCommand& command) {
    using headless::CommandKind;
    ScriptStep step;
    switch (command.kind) {
        case CommandKind::Frames:
            // Frames become sixtieths of a second: 90 frames wait 1.5 seconds, however many turns
            // the loop makes meanwhile.
            pending_.push_back({Item::Kind::WaitSeconds, {}, static_cast<double>(command.frames) / 60.0});
            break;
        case CommandKind::Tap:
            addTouch(ActionKind::TouchesBegin, command.from, kMouseFinger, true);
            addTouch(ActionKind::TouchesEnd, command.from, kMouseFinger, true);
            break;
        case CommandKind::Down: addTouch(ActionKind::TouchesBegin, command.from, command.finger); break;
        case CommandKind::Move: addTouch(ActionKind::TouchesMove, command.from, command.finger); break;
        case CommandKind::Up: addTouch(ActionKind::TouchesEnd, command.from, command.finger); break;
        case CommandKind::Cancel: addTouch(ActionKind::TouchesCancel, command.from, command.finger); break;
        case CommandKind::Recording: recording_ = true; break;
        case CommandKind::Drag:
            addTouch(ActionKind::TouchesBegin, command.from, kMouseFinger, true);
            for (int i = 1; i <= command.steps; ++i) {
                // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the first move has already left the
                // start. With 0 steps the loop is skipped and only the down and the up remain.
                const float t = static_cast<float>(i) / static_cast<float>(command.steps);
                addTouch(ActionKind::TouchesMove, command.from + (command.to - command.from) * t, kMouseFinger, true);
            }
            addTouch(ActionKind::TouchesEnd, command.to, kMouseFinger, true);
            break;
        case CommandKind::Back:
            step.kind = ScriptStep::Kind::Back;
            addStep(step);
            addFrame();
            break;
        case CommandKind::Background: step.kind = ScriptStep::Kind::Background; addStep(step); break;
        case CommandKind::Foreground: step.kind = ScriptStep::Kind::Foreground; addStep(step); break;
        case CommandKind::Surface: step.kind = ScriptStep::Kind::Surface; addStep(step); break;
        case CommandKind::Host:
            step.kind = ScriptStep::Kind::Host;
            step.callback = command.callback;
            step.argument = command.argument;
            addStep(step);
            addFrame();
            break;
        case CommandKind::Shot:
            // The frame after it is the one read, so nothing later in the script may change it first.
            step.kind = ScriptStep::Kind::Shot;
            step.argument = command.argument;
            addStep(step);
            addFrame();
            break;
        case CommandKind::Quit: step.kind = ScriptStep::Kind::Quit; addStep(step); break;
    }
}

bool ScriptPlayer::waiting(double clock, uint64_t frames) const {
    // Only the wait started last counts; the other limit may hold an old value. Both limits begin
    // at 0, so nothing waits at first.
    if (waitingForFrames_) return frames < waitUntilFrame_;
    // With a deadline of 0.5, a clock of 0.4999995 already counts as reached.
    return clock + kClockSlack < waitUntilClock_;
}

std::vector<ScriptStep> ScriptPlayer::due(double clock, uint64_t frames) {
    std::vector<ScriptStep> steps;
    while (!finished_ && !waiting(clock, frames)) {
        if (pending_.empty()) {
            auto command = reader_.next();
            // No command means the end of the script or a bad line; failed() tells the two apart.
            if (!command) {
                finished_ = true;
                break;
            }
            expand(*command);
            // Back to the loop's test, because a command may queue nothing, as `recording` does,
            // and then the next one is read.
            continue;
        }
        Item item = std::move(pending_.front());
        pending_.pop_front();
        switch (item.kind) {
            case Item::Kind::Step:
                // Steps gathered before the quit are still returned along with it; the rest of the
                // script is not read.
                if (item.step.kind == ScriptStep::Kind::Quit) finished_ = true;
                steps.push_back(std::move(item.step));
                break;
            case Item::Kind::WaitFrames:
                waitingForFrames_ = true;
                // At frame 10 a wait of 1 ends at frame 11, so what follows has to come from a
                // later call.
                waitUntilFrame_ = frames + static_cast<uint64_t>(item.amount);
                break;
            case Item::Kind::WaitSeconds:
                waitingForFrames_ = false;
                // Measured from the present clock, not from the last deadline: if a wait due at
                // 1.0 is noticed at 1.01, a further second ends at 2.01.
                waitUntilClock_ = clock + item.amount;
                break;
        }
    }
    return steps;
}

}  // namespace desktop
