// The end of the dress-up stage: the done button turns it into a finished picture, the share
// button saves that picture and hands it to the host, and the stage's own menu and previous
// buttons (and the Back key) leave it.
#include "GameState.h"
#include "IrisTransition.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "ShareCapture.h"
#include "StageChain.h"
#include "bridge/demoClass.h"
#include "p4_DressUp_View.h"
#include "StageExit.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

namespace {

constexpr const char* kFinishVoice = "HEY I LOOK SO BEAUTIFUL.mp3";
constexpr const char* kClickSound = "Other button.mp3";
constexpr float kPhaseDelay = 0.5f;
constexpr float kFlyOutSeconds = 1.0f;
constexpr float kButtonPressHalf = 0.5f;
constexpr float kLeaveIris = 1.0f;
constexpr int kStylingStage = 4;

// Takes 1 s and ends at exactly s, so a button always comes back to full size. With peak 0.7 it
// shrinks to 0.7 s in the first half second.
tarnel::Action* pressTo(float peak) {
    const float s = design::s();
    return tarnel::Sequence::create(
        {tarnel::ScaleTo::create(kButtonPressHalf, peak * s), tarnel::ScaleTo::create(kButtonPressHalf, s)});
}

}  // namespace

void p4_DressUp_View::finish() {
    const float rx = design::rx(), ry = design::ry(), s = design::s();
    // Set before anything else changes, because inviteToFinish relies on it to leave the done
    // button alone.
    finished_ = true;
    // A compliment still due would cut the finishing line short; the greeting or a compliment
    // still speaking would be said over it.
    unschedule(&p4_DressUp_View::random_vocal);
    // An id of 0 means that no voice has been started.
    if (voiceId_ != 0) tarnel::audio()->stopEffect(voiceId_);
    playVoice(kFinishVoice);
    // The first two pictures are addressed directly, so the backdrop must hold at least two; the
    // loop below shows the rest, however many there are.
    backdrop_[0]->setVisible(true);
    backdrop_[1]->setVisible(true);
    if (particle) particle->ResetParticle(true, design::point(512, 385), kPhaseDelay);
    for (size_t i = 2; i < backdrop_.size(); ++i) backdrop_[i]->setVisible(true);
    prev_button->setScale(s);
    done_button->setVisible(false);
    done_button->setPosition(design::point(1500, 1));
    // The pointer may be null. Scale 0 takes the node out of the picture without removing it.
    if (p4_setting) p4_setting->setScale(0);
    menu_button->setScale(s);
    share_button->setScale(s);
    menuButtonMenu_->setTouchEnabled(true);
    shareButtonMenu_->setTouchEnabled(true);

    tarnel::audio()->playEffect(kClickSound);
    // Ends the endless invitation pulse, which would otherwise go on changing the scale.
    done_button->stopAllActions();
    done_button->runAction(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(0.2f, rx, 0.7f * ry), tarnel::ScaleTo::create(0.3f, s)}));

    // The strips are listed one by one because openCatalogue moves each of them separately from
    // the panel.
    std::vector<tarnel::Node*> right{rightPanelBack_, rightPanelFront_, arrow_layer};
    for (tarnel::Layer* strip : strips_) right.push_back(strip);
    std::vector<tarnel::Node*> left{leftPanelPictures_[0], leftPanelPictures_[1]};
    for (tarnel::Menu* menu : categoryMenus_) left.push_back(menu);
    const auto flyTo = [](const std::vector<tarnel::Node*>& nodes, float x) {
        for (tarnel::Node* node : nodes) {
            // A catalogue opened just before may still be sliding in; without this stop its move
            // would pull the node back on stage.
            node->stopAllActions();
            node->runAction(tarnel::EaseBounceIn::create(tarnel::MoveTo::create(kFlyOutSeconds, design::point(x, 1))));
        }
    };
    flyTo(right, 2000);
    flyTo(left, -2000);
}

void p4_DressUp_View::Share() {
    // A second tap while the first share is still being handed over saves and asks once.
    if (share_button->getNumberOfRunningActions() > 0) return;
    // This 1 s press is also the lock tested above: while it runs, further taps on the button
    // return at once.
    share_button->runAction(pressTo(0.7f));
    tarnel::audio()->playEffect(kClickSound);
    tarnel::TextureCache::instance().removeAllTextures();

    // The share sheet opens only for a picture that was written completely. On failure the stage
    // stays as it is and the child can tap again.
    if (!captureStageToFile(*this, {share_button, menu_button, prev_button, done_button}, kSharedPicture)) {
        tarnel::log("dress-up: %s was not written whole, no share sheet", kSharedPicture);
        return;
    }
    tarnel::log("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}

void p4_DressUp_View::Menu() {
    demoClass::ZULPromotion_ShowMoreButton();
    tarnel::audio()->playEffect(kClickSound);
    menu_button->runAction(pressTo(0.8f));
    leaveFor(levelScreenScene);
}

void p4_DressUp_View::previousStage() {
    // The Back key is switched off first, so it cannot ask for a second way out while this one is
    // being prepared.
    setKeypadEnabled(false);
    tarnel::audio()->playEffect(kClickSound);
    prev_button->runAction(pressTo(0.8f));
    leaveFor([] { return stageScene(kStylingStage); });
}

void p4_DressUp_View::onBackPressed() {
    StageExit::back(this);
}

// leaving_ is set in stageLeaves, not here. From then on every further request is dropped, so a
// tap on the menu button followed by one on the previous button changes the scene once.
void p4_DressUp_View::leaveFor(const std::function<tarnel::Scene*()>& incoming) {
    if (!leaving_) StageExit::leave(this, incoming, kLeaveIris);
}

// Shuts off keys and touches and stops the voice, so it does not talk into the next scene.
// Clearing the id keeps a later call from stopping a sound that is no longer this stage's.
void p4_DressUp_View::stageLeaves() {
    leaving_ = true;
    setKeypadEnabled(false);
    setTouchEnabled(false);
    if (voiceId_ != 0) tarnel::audio()->stopEffect(voiceId_);
    voiceId_ = 0;
}
