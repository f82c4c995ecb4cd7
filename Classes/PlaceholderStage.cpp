/*
 * Stands in for a numbered stage with a settings panel, a centred label with the stage's name and
 * a working back key. init checks the number, sets Running_View, then builds the panel and
 * publishes it in the handle that belongs to that stage. Leaving goes through StageExit.
 */
#include "PlaceholderStage.h"

#include "GameState.h"
#include "IrisTransition.h"
#include "ScreenHandles.h"
#include "SettingPanel.h"
#include "StageChain.h"
#include "StageExit.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/scene/Label.h"
#include "tarnel/scene/Scene.h"

tarnel::Scene* PlaceholderStage::scene(int runningView) {
    auto* scene = tarnel::Scene::create();
    if (auto* layer = create(runningView)) scene->addChild(layer);
    return scene;
}

PlaceholderStage* PlaceholderStage::create(int runningView) {
    return tarnel::createAutoreleased<PlaceholderStage>(runningView);
}

// Returns a reference so that the caller can write to the stage's own global handle. Other numbers
// share a static spare, cleared on each call so that no old pointer shows through.
SettingPanel*& PlaceholderStage::settingHandleFor(int runningView) {
    static SettingPanel* unused = nullptr;
    switch (runningView) {
        case 1: return hairSpaSetting;
        case 2: return spaSetting;
        case 3: return P2_setting;
        case 4: return p3_setting;
        case 5: return p4_setting;
        default: unused = nullptr; return unused;
    }
}

bool PlaceholderStage::init(int runningView) {
    // Checked before anything global is touched, so a refused number leaves Running_View and the
    // handles unchanged.
    if (runningView < kFirstStage || runningView > kLastStage) {
        tarnel::log("placeholder stage: no stage number %d", runningView);
        return false;
    }
    if (!tarnel::Layer::init()) return false;
    stage_ = runningView;

    // The panel reads the stage number while it is built.
    Running_View = runningView;
    panel_ = publishHandle(this, settingHandleFor(runningView), SettingPanel::create());
    if (panel_) addChild(panel_, kPanelZ);

    const tarnel::Size win = tarnel::Director::instance().getWinSize();
    label_ = tarnel::Label::create(stageName(runningView), "DejaVuSans.ttf", 28);
    if (label_) {
        label_->setPosition(tarnel::Vec2(win.width / 2, win.height / 2));
        addChild(label_);
    }

    // What an unbuilt stage would draw from: the looks the earlier stages left.
    tarnel::log("placeholder stage %d: looks hair %d eye_ball %d eye_shadow %d eye_brow %d eye_lash %d lips %d blush %d "
                "dress %d necklace %d",
                runningView, hair, eye_ball, eye_shadow, eye_brow, eye_lash, lips, blush, dress, necklace);
    setKeypadEnabled(true);
    return true;
}

void PlaceholderStage::onBackPressed() {
    // Switched off first, so a second press cannot start another exit while this one is under way.
    setKeypadEnabled(false);
    StageExit::back(this);
}
