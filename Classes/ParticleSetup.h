// The celebration effects: a small burst where a tool finished its job, and a shower from
// the top of the screen when a whole phase is done. One request is pending at a time; each
// fired system removes itself once it has played out.
//
//   playPratrticle = ParticleSetup::create();
//   addChild(playPratrticle, 100);
//   playPratrticle->ResetParticle(false, button->getPosition(), 0);   // tool burst next frame
#pragma once

#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Scene;
}

class ParticleSetup : public tarnel::Layer {
public:
    static ParticleSetup* create();
    // A scene holding one widget (not used by the game).
    static tarnel::Scene* scene();
    bool init() override;

    // Asks for one effect after `delay` seconds. A request while one is pending replaces its
    // kind and place but keeps the pending call's due time.
    void ResetParticle(bool phase, tarnel::Vec2 at, float delay);
    // The scheduled call: fires the pending effect.
    void ResetTimer(float dt);

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;

    static constexpr int kPhaseZ = 9990;
    static constexpr int kToolZ = 10000;

private:
    void recordTouch(const std::vector<tarnel::Touch*>& touches);

    tarnel::Vec2 touchPoint_;
    int phase_ = 0;
    tarnel::Vec2 effectPoint_;
};
