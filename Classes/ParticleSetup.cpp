/*
 * Turns a request for a celebration effect into a running particle system. ResetParticle only
 * stores the kind and place and schedules ResetTimer, which loads the matching list, then scales,
 * places and starts the system. The request waits in members, so ResetTimer uses whatever was
 * stored last. Touches are recorded apart from this path and do not affect it.
 */
#include "ParticleSetup.h"

#include "GameState.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Scene.h"

namespace {

constexpr const char* kPhaseList = "PhaseCompleteParticle.plist";
constexpr const char* kToolList = "ToolCompleteParticle.plist";
constexpr const char* kPhaseSound = "particle 2.mp3";

}  // namespace

ParticleSetup* ParticleSetup::create() { return tarnel::createAutoreleased<ParticleSetup>(); }

tarnel::Scene* ParticleSetup::scene() {
    auto* scene = tarnel::Scene::create();
    // If init fails there is no layer to add, and the caller gets an empty scene.
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

bool ParticleSetup::init() {
    if (!tarnel::Layer::init()) return false;
    setTouchEnabled(true);
    return true;
}

void ParticleSetup::ResetParticle(bool phase, tarnel::Vec2 at, float delay) {
    phase_ = phase ? 1 : 0;
    effectPoint_ = at;
    scheduleOnce(&ParticleSetup::ResetTimer, delay);
}

void ParticleSetup::ResetTimer(float) {
    const bool phase = phase_ != 0;
    // Played before the list is loaded, so the sound is heard even if the effect cannot be shown.
    if (phase) tarnel::audio()->playEffect(kPhaseSound, false);

    const char* list = phase ? kPhaseList : kToolList;
    auto* system = tarnel::ParticleSystem::create(list);
    // An unreadable list would only stay behind as an idle child.
    if (!system || system->isEmpty()) {
        tarnel::log("particles: no effect from %s", list);
        return;
    }
    system->setScaleX(design::rx());
    system->setScaleY(design::ry());
    if (phase) {
        // A phase effect ignores the requested place and starts at the middle of the top edge.
        system->setPosition(tarnel::Vec2(My_ScreenSize.width * 0.5f, My_ScreenSize.height));
        addChild(system, kPhaseZ);
    } else {
        system->setPosition(effectPoint_);
        addChild(system, kToolZ);
    }
    // A list may describe a stopped system; start it anyway, and let it go once it has played out.
    system->resetSystem();
    system->setAutoRemoveOnFinish(true);
}

void ParticleSetup::recordTouch(const std::vector<tarnel::Touch*>& touches) {
    // Calling front() on an empty vector is undefined, so the last recorded point is kept instead.
    if (touches.empty()) return;
    touchPoint_ = convertToNodeSpace(touches.front()->getLocation());
}

void ParticleSetup::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
void ParticleSetup::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
void ParticleSetup::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) { recordTouch(touches); }
