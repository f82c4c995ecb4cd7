// The tool tray: its three pages slid in and out by the page arrows, the active tool's light
// and pulse, and where the hint hand points at a tool.
#include <cmath>

#include "GameState.h"
#include "HintAnimation.h"
#include "P2_MakeUp.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;
namespace layout = makeup_layout;
namespace tray = makeup_layout::tray;

namespace {

constexpr float kSlideSeconds = 1.0f;
// As long as a slide, so the arrows come back when the tools come to rest. During a slide neither
// moving page counts as shown.
constexpr float kArrowsOffSeconds = 1.0f;
// Slightly longer than the 1.0 s slide, so the hand appears over tools that have already arrived.
constexpr float kPageHintDelay = 1.1f;
constexpr float kPressSeconds = 0.5f;
constexpr unsigned kPulseRepeats = 1410065407;
constexpr const char* kPageOneSound = "Other button.mp3";
constexpr const char* kPageTwoSound = "tap sound.mp3";
// Tools count as home within this many points (their moves end on floats).
constexpr float kAtHome = 0.5f;

// The tool that tells which page is shown.
int pageMarker(int page) { return page == 1 ? tray::kSponge : page == 2 ? tray::kMascaraWand : tray::kBlushBrush; }

}  // namespace

Vec2 P2_MakeUp::trayHome(int trayTool) const {
    const Vec2 home = layout::kTray[static_cast<size_t>(trayTool)].home;
    return design::point(home.x, home.y);
}

// Reckoned from the home and not from where the tool is now, so a hint can be placed for a page
// that has yet to slide in.
Vec2 P2_MakeUp::hintPointFor(int trayTool) const {
    return trayHome(trayTool) + Vec2(50 * design::rx(), -50 * design::ry());
}

// One tool stands for its whole page, since slideTools() moves a page's tools together. Only x is
// compared, because pages slide sideways.
bool P2_MakeUp::pageShown(int page) const {
    const int tool = pageMarker(page);
    return std::fabs(trayTools_[static_cast<size_t>(tool)]->getPositionX() - trayHome(tool).x) <= kAtHome;
}

int P2_MakeUp::getPage() const {
    for (int page = 1; page <= layout::kPageCount; ++page) {
        if (pageShown(page)) return page;
    }
    return 0;
}

// The target is the home plus dx in design units, not a shift from the present position, so
// repeated slides cannot add up to a drift. A dx of 0 brings the page home; pages passed go to
// -kPageShift and pages still ahead to +kPageShift.
void P2_MakeUp::slideTools(int page, float dx) {
    for (int i = 0; i < layout::kTrayToolCount; ++i) {
        if (layout::kTray[static_cast<size_t>(i)].page != page) continue;
        const Vec2 home = layout::kTray[static_cast<size_t>(i)].home;
        trayTools_[static_cast<size_t>(i)]->runAction(
            tarnel::EaseBackInOut::create(tarnel::MoveTo::create(kSlideSeconds, design::point(home.x + dx, home.y))));
    }
}

// Both callers stop the item's actions first, or a pulse on the arrow would fight this scaling.
void P2_MakeUp::pressArrow(tarnel::MenuItemImage* item) {
    const float s = design::s();
    item->runAction(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(kPressSeconds, 0.9f * s), tarnel::ScaleTo::create(kPressSeconds, s)}));
}

void P2_MakeUp::disableArrows() {
    nextMenu_->setEnabled(false);
    prevMenu_->setEnabled(false);
    scheduleOnce(&P2_MakeUp::menuTochEnble, kArrowsOffSeconds);
}

void P2_MakeUp::menuTochEnble(float) {
    if (!stillInCharge()) return;
    nextMenu_->setEnabled(true);
    prevMenu_->setEnabled(true);
}

void P2_MakeUp::next_tools() {
    if (!stillInCharge()) return;
    if (P2_hint) {
        P2_hint->HideHint();
        // An even tool_step is a step waiting for its tool: 6 is step 3 and 12 is step 6, the
        // first ones on pages 2 and 3. completeStep() gives no hand for these, so it is shown
        // here, once the arrow is pressed.
        if (tool_step == 6 && pageShown(1)) P2_hint->BlinkHint(hintPointFor(tray::kMascaraWand), kPageHintDelay);
        if (tool_step == 12 && pageShown(2)) P2_hint->BlinkHint(hintPointFor(tray::kBlushBrush), kPageHintDelay);
    }
    nextItem_->stopAllActions();
    if (pageShown(1)) {
        tarnel::audio()->playEffect(kPageOneSound);
        pressArrow(nextItem_);
        slideTools(1, -layout::kPageShift);
        slideTools(2, 0);
        disableArrows();
        moveBanner(820, 1.0f, false);
        prevMenu_->setOpacity(255);
    } else if (pageShown(2)) {
        tarnel::audio()->playEffect(kPageTwoSound);
        pressArrow(nextItem_);
        slideTools(2, -layout::kPageShift);
        slideTools(3, 0);
        disableArrows();
        prevMenu_->setOpacity(255);
        // Dimming is only a look: menuTochEnble() enables both arrows again, and a press on page 3
        // matches neither branch, so nothing slides.
        nextMenu_->setOpacity(kDimmed);
    }
}

void P2_MakeUp::prev_tools() {
    if (!stillInCharge()) return;
    prevItem_->stopAllActions();
    if (P2_hint) {
        P2_hint->HideHint();
        // On page 1 nothing slides, but HideHint() has just taken the hand away, so a player still
        // at step 0 gets it back.
        if (tool_step == 0 && pageShown(1)) P2_hint->BlinkHint(hintPointFor(tray::kSponge), kPageHintDelay);
        if (tool_step == 6 && pageShown(3)) P2_hint->BlinkHint(hintPointFor(tray::kMascaraWand), kPageHintDelay);
    }
    if (pageShown(2)) {
        tarnel::audio()->playEffect(kPageOneSound);
        pressArrow(prevItem_);
        slideTools(1, 0);
        slideTools(2, layout::kPageShift);
        disableArrows();
        nextMenu_->setOpacity(255);
        prevMenu_->setOpacity(kDimmed);
    } else if (pageShown(3)) {
        tarnel::audio()->playEffect(kPageTwoSound);
        pressArrow(prevItem_);
        slideTools(3, layout::kPageShift);
        slideTools(2, 0);
        disableArrows();
        nextMenu_->setOpacity(255);
    }
}

// --- Light and pulse --------------------------------------------------------------------------

void P2_MakeUp::startPulse(tarnel::Node* node) {
    const float s = design::s();
    // Dropping the old pulse first keeps a second call on the same node from running two scalings
    // at once.
    node->stopActionByTag(kPulseTag);
    auto* pulse = tarnel::Repeat::create(
        tarnel::Sequence::create({tarnel::ScaleTo::create(0.5f, 0.95f * s), tarnel::ScaleTo::create(0.5f, 1.05f * s)}),
        kPulseRepeats);
    pulse->setTag(kPulseTag);
    node->runAction(pulse);
}

// Only the pulse: a tool picked up while its page slides in keeps sliding home.
void P2_MakeUp::stopPulse(tarnel::Node* node) { node->stopActionByTag(kPulseTag); }

// Light is opacity alone. What can be picked up is decided by tool_step in onTouchesBegan(), so a
// lit tool is not picked up unless its step is due.
void P2_MakeUp::lightTools(int k, bool lit) {
    const layout::Step& step = layout::step(k);
    const uint8_t opacity = lit ? 255 : kDimmed;
    trayTools_[static_cast<size_t>(step.trayTool)]->setOpacity(opacity);
    if (step.holder != tray::kNone) trayTools_[static_cast<size_t>(step.holder)]->setOpacity(opacity);
}
