// The setting panel's share button: a design-sized picture of the stage handed to the host.
#include "GameState.h"
#include "SettingPanel.h"
#include "ShareCapture.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/MenuItem.h"

namespace {

constexpr float kBusySeconds = 0.5f;
constexpr float kShrinkSeconds = 0.2f;
constexpr float kGrowSeconds = 0.25f;
constexpr float kShrinkScale = 0.85f;  // times s

// The walk starts at the node itself, so a node counts as its own ancestor; a null node gives
// false.
bool isAncestorOrSelf(const tarnel::Node* candidate, const tarnel::Node* node) {
    for (const tarnel::Node* at = node; at; at = at->getParent()) {
        if (at == candidate) return true;
    }
    return false;
}

}  // namespace

void SettingPanel::setCaptureHiddenNodes(std::vector<tarnel::Node*> nodes) {
    // Each call replaces the whole list, and an empty one just lets go of the nodes held so far.
    stageNodes_.clear();
    for (tarnel::Node* node : nodes) {
        if (!node) continue;
        // Holding the stage (or the panel) would keep the whole stage alive and hide the picture itself.
        if (isAncestorOrSelf(node, this)) {
            tarnel::log("setting panel: refusing to hide %s during a capture", tarnel::nodeClassName(*node).c_str());
            continue;
        }
        stageNodes_.emplace_back(node);
    }
}

void SettingPanel::Share() {
    if (share_item->getNumberOfRunningActions() > 0) return;  // a share is still under way

    const float s = design::s();
    // A move by nothing that serves as a lock: it lasts 0.5 s, longer than the 0.2 + 0.25 = 0.45 s
    // of scaling, and the check at the top turns taps away while it runs.
    share_item->runAction(tarnel::MoveBy::create(kBusySeconds, tarnel::Vec2(0, 0)));
    share_item->runAction(tarnel::Sequence::create({
        tarnel::ScaleTo::create(kShrinkSeconds, kShrinkScale * s),
        tarnel::ScaleTo::create(kGrowSeconds, s),
    }));
    tarnel::audio()->playEffect(kClickSound, false);
    tarnel::TextureCache::instance().removeAllTextures();

    if (!captureStage()) {
        tarnel::log("setting panel: %s was not written whole, no share sheet", kSharedPicture);
        return;
    }
    tarnel::log("Image Captured Successfully");
    demoClass::Open_Share_Sheet();
}

bool SettingPanel::captureStage() {
    tarnel::Node* stage = getParent();
    if (!stage) {
        tarnel::log("setting panel: not on a stage, nothing to capture");
        return false;
    }
    std::vector<tarnel::Node*> leaveOut;
    // Plain pointers are enough here, since stageNodes_ holds its references throughout the
    // capture.
    for (const auto& node : stageNodes_) leaveOut.push_back(node.get());
    for (SettingButton button : {SettingButton::Share, SettingButton::Sound, SettingButton::Music, SettingButton::Menu,
                                 SettingButton::Gear, SettingButton::Prev, SettingButton::Next}) {
        // The seven items are left out one by one, whether folded or not. captureStageToFile
        // restores the visibility each had, so buttons hidden by SettingHide stay hidden
        // afterwards.
        leaveOut.push_back(getItem(button));
    }
    return captureStageToFile(*stage, leaveOut, kSharedPicture);
}
