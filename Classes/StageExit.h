// The one way out of a stage. The outgoing scene stays on screen, and keeps running, while the
// iris closes over it; whatever it still had pending (a greeting, a compliment, a burst, a
// shower, a touch switched back on) would fire there and be heard over the next screen. Every
// way out (Back, the setting panel's menu and arrows, the dress-up's own buttons) ends here:
//
//   if (StageExit::leave(this, levelScreenScene, 1.0f)) { /* the change is asked */ }
//   void Stage::onBackPressed() { StageExit::back(this); }
//   StageExit::leave(this, [] { return stageScene(4); }, 0.5f);
//
// A stage with state of its own to drop as it goes (a voice id, a leaving flag, input) derives
// from StageExit::Leaving as well; its stageLeaves() runs once, within the step.
#pragma once

#include <functional>

namespace tarnel {
class Node;
class Scene;
}  // namespace tarnel

class StageExit {
public:
    class Leaving {
    public:
        // What the stage itself drops as it goes. Sounds are the way out's business, not this.
        virtual void stageLeaves() = 0;

    protected:
        ~Leaving() = default;
    };

    // Forgets what `stage` has pending, then replaces the running scene with an iris of `seconds`
    // to the scene `incoming` builds. False, with nothing changed, when `stage` is not the running
    // screen or a scene change is already asked for (then nothing is built), or when no iris can
    // be made (no incoming scene).
    static bool leave(tarnel::Node* stage, const std::function<tarnel::Scene*()>& incoming, float seconds);

    // The stages' Back: every sound still playing stops (the stage's own voice among them), then
    // the stage leaves for the building with a 1 s iris.
    static bool back(tarnel::Node* stage);

    // Every timer and every action that would call back or sound, on `stage` and everything under
    // it, widgets included. Moves and fades play on, and so do the engine's own animated nodes
    // (particles, skeletons): the picture under the closing iris stays alive.
    static void forgetPending(tarnel::Node* stage);
};
