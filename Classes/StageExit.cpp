/*
 * Cancels what a stage's node tree still has pending, then hands the director an iris to the next
 * scene. leave() checks first, builds the incoming scene second and clears the old stage last, so
 * a refusal leaves the old stage's timers and actions alone. back() follows the same path, but its
 * effects are already silenced by then, even if leave() refuses.
 */
#include "StageExit.h"

#include <vector>

#include "IrisTransition.h"
#include "StageChain.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/SkeletonAnimation.h"

namespace {

// Their per-frame step draws them and calls nothing of the game.
bool animatesItself(const tarnel::Node& node) {
    return dynamic_cast<const tarnel::ParticleSystem*>(&node) || dynamic_cast<const tarnel::SkeletonAnimation*>(&node);
}

void forgetNode(tarnel::Node& node) {
    if (!animatesItself(node)) node.unscheduleAllCallbacks();
    node.stopActionsThatCallOut();
    // Held: an action's stop may take children away.
    const std::vector<tarnel::RefPtr<tarnel::Node>> children(node.getChildren().begin(), node.getChildren().end());
    for (const auto& child : children) forgetNode(*child);
}

const tarnel::Node* rootOf(const tarnel::Node* node) {
    while (node->getParent()) node = node->getParent();
    return node;
}

}  // namespace

void StageExit::forgetPending(tarnel::Node* stage) {
    if (stage) forgetNode(*stage);
}

bool StageExit::leave(tarnel::Node* stage, const std::function<tarnel::Scene*()>& incoming, float seconds) {
    if (!stage || !incoming) return false;
    tarnel::Director& director = tarnel::Director::instance();
    tarnel::Scene* running = director.getRunningScene();
    // The root test also refuses a stage that is no longer attached to the running scene.
    if (!running || rootOf(stage) != running || director.getNextScene() != running) return false;
    tarnel::Scene* next = incoming();
    IrisTransition* iris = next ? IrisTransition::create(seconds, next) : nullptr;
    if (!iris) return false;
    // Runs before forgetPending(), so a timer the hook itself starts on the stage is cleared too.
    if (auto* own = dynamic_cast<Leaving*>(stage)) own->stageLeaves();
    forgetPending(stage);
    director.replaceScene(iris);
    return true;
}

bool StageExit::back(tarnel::Node* stage) {
    if (tarnel::Audio* sound = tarnel::audio()) sound->stopAllEffects();
    return leave(stage, levelScreenScene, 1.0f);
}
