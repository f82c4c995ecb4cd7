// The dress-up catalogues: the category buttons that open one, and the strip arrows that page
// it three thumbnails at a time.
#include "GameState.h"
#include "p4_DressUp_View.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"

using tarnel::Vec2;

namespace {

// Longer than the 0.5 s page slide, so the thumbnails take touches again about 0.3 s after they
// have come to rest.
constexpr float kTouchBackDelay = 0.8f;
constexpr float kPageMoveSeconds = 0.5f;
// The press runs this twice, 0.6 s in all. turnPage refuses an arrow that is still pressing, so
// two turns by the same arrow cannot overlap their 0.5 s slides.
constexpr float kArrowPressHalf = 0.3f;
constexpr float kOutSeconds = 1.0f;
constexpr float kInSeconds = 0.8f;
constexpr float kPulseHalf = 0.7f;
constexpr const char* kTapSound = "tap sound.mp3";
constexpr const char* kClickSound = "Other button.mp3";

tarnel::ActionInterval* moveTo(float seconds, Vec2 designAt) {
    return tarnel::MoveTo::create(seconds, design::point(designAt.x, designAt.y));
}

}  // namespace

// One callback serves the category buttons, both strip arrows and the previous button, told apart
// by tag. A sender that is not a MenuItemImage, or one with an unlisted tag, does nothing.
void p4_DressUp_View::mainaction(tarnel::Ref* sender) {
    auto* item = dynamic_cast<tarnel::MenuItemImage*>(sender);
    if (!item) return;
    switch (item->getTag()) {
        case kDressTab: openCatalogue(DressUpCatalogue::Dress); break;
        case kHairTab: openCatalogue(DressUpCatalogue::Hair); break;
        case kNecklaceTab: openCatalogue(DressUpCatalogue::Necklace); break;
        case kNextPageTag: turnPage(true); break;
        case kPreviousPageTag: turnPage(false); break;
        case kPrevTag: previousStage(); break;
        default: break;
    }
}

// The pulse has no end of its own, so whoever closes the category must stop it and restore the
// scale, as openCatalogue does for the other two buttons.
void p4_DressUp_View::startCategoryPulse(tarnel::MenuItemImage* item) {
    const float rx = design::rx(), ry = design::ry();
    item->runAction(tarnel::RepeatForever::create(tarnel::Sequence::create(
        {tarnel::ScaleTo::create(kPulseHalf, 0.8f * rx, 0.8f * ry), tarnel::ScaleTo::create(kPulseHalf, rx, ry)})));
}

void p4_DressUp_View::openCatalogue(DressUpCatalogue catalogue) {
    tarnel::Layer* target = strips_[index(catalogue)];
    // The panel takes 1.8 s to go out and return (1.0 + 0.8), and a tap during that time is
    // dropped whole. Since nothing has been changed yet at this point, tabs, paging and animations
    // stay in agreement.
    if (target->getNumberOfRunningActions() > 0 || right_panel->getNumberOfRunningActions() > 0) return;

    const float rx = design::rx(), ry = design::ry();
    for (size_t i = 0; i < category_item.size(); ++i) {
        tarnel::MenuItemImage* item = category_item[i];
        if (i == index(catalogue)) continue;
        // Stopping the pulse can leave a button at any size between 0.8 and 1, hence the explicit
        // scale afterwards.
        item->setEnabled(true);
        item->stopAllActions();
        item->setScale(rx, ry);
    }
    // The open category's button is switched off, so tapping it again cannot replay the slide and
    // throw the child back to the first page.
    category_item[index(catalogue)]->setEnabled(false);
    category_item[index(catalogue)]->stopAllActions();
    startCategoryPulse(category_item[index(catalogue)]);
    tarnel::audio()->playEffect(kTapSound);

    // The paging object, page_start and the thumbnail positions set by showFirstPage describe the
    // same page and have to be reset together.
    paging_[index(catalogue)].reset();
    page_start = 1;
    // At most one of the three tab fields is 1; random_vocal stays silent when none is.
    dress_tab = catalogue == DressUpCatalogue::Dress ? 1 : 0;
    hair_tab = catalogue == DressUpCatalogue::Hair ? 1 : 0;
    necklace_tab = catalogue == DressUpCatalogue::Necklace ? 1 : 0;
    // Opacity is state as well as looks: turnPage accepts an arrow only at exactly 255. On the
    // first page the next arrow works and the previous one does not.
    upArrowMenu_->setOpacity(255);
    downArrowMenu_->setOpacity(kDimmedArrow);
    showFirstPage(catalogue);
    // A page turned just before the switch left these thumbnails without touch; they get it back.
    setStripTouch(catalogue, true);

    // The strips that are not wanted leave to the right. Their running moves are stopped first, or
    // a strip still coming in would have two moves fighting over its position.
    for (size_t i = 0; i < strips_.size(); ++i) {
        if (i == index(catalogue)) continue;
        strips_[i]->stopAllActions();
        strips_[i]->runAction(tarnel::EaseBounceIn::create(moveTo(kOutSeconds, {1000, 1})));
    }
    const bool dresses = catalogue == DressUpCatalogue::Dress;
    // The arrows and the panel go out and come back as one. Each layer needs actions of its own,
    // so they are created inside the loop.
    for (tarnel::Layer* layer : {arrow_layer, right_panel}) {
        tarnel::ActionInterval* out = moveTo(kOutSeconds, {1000, 1});
        tarnel::ActionInterval* easedOut = dresses ? static_cast<tarnel::ActionInterval*>(tarnel::EaseBackOut::create(out))
                                                   : tarnel::EaseBounceIn::create(out);
        layer->runAction(
            tarnel::Sequence::create({easedOut, tarnel::EaseBackOut::create(moveTo(kInSeconds, {1, 1}))}));
    }
    if (dresses) {
        target->runAction(tarnel::Sequence::create({tarnel::EaseBounceIn::create(moveTo(kOutSeconds, {1000, 1})),
                                                    tarnel::EaseBackOut::create(moveTo(kInSeconds, {1, 1}))}));
    } else {
        // Hair and necklace strips start off to the side and wait out the 1.0 s in which the panel
        // leaves, so that strip and panel come in together. The dress strip makes the whole trip
        // out and back instead.
        target->setPosition(design::point(1000, 1));
        target->runAction(tarnel::Sequence::create(
            {tarnel::DelayTime::create(kOutSeconds), tarnel::EaseBackOut::create(moveTo(kInSeconds, {1, 1}))}));
    }
}

// Stops any slide left over from a page turn, since an unfinished MoveTo would carry its thumbnail
// away again. All thumbnails are then parked in the slot below and numbers 1, 2 and 3 are placed
// in slots 1, 2 and 3.
void p4_DressUp_View::showFirstPage(DressUpCatalogue catalogue) {
    const CatalogueBounds bounds = catalogueBounds(catalogue);
    Strip& thumbs = thumbs_[index(catalogue)];
    for (int n = 1; n <= bounds.thumbnails; ++n) {
        thumbs[n].menu->stopAllActions();
        thumbs[n].menu->setPosition(getThumbSlot(ThumbSlot::Below));
    }
    for (int i = 0; i < kThumbsPerPage; ++i) thumbs[1 + i].menu->setPosition(thumb_slot[1 + i]);
}

// Only the thumbnails up to choosable are switched; the strip may hold more, and those keep the
// state they have.
void p4_DressUp_View::setStripTouch(DressUpCatalogue catalogue, bool enabled) {
    const int choosable = catalogueBounds(catalogue).choosable;
    for (int n = 1; n <= choosable; ++n) thumbs_[index(catalogue)][n].menu->setEnabled(enabled);
}

// Acts on the catalogue open when the timer fires, which may differ from the one whose page was
// turned; openCatalogue gives touch back itself on a switch.
void p4_DressUp_View::touch_enable(float) { setStripTouch(openCatalogue(), true); }

void p4_DressUp_View::turnPage(bool forward) {
    tarnel::Menu* arrowMenu = forward ? upArrowMenu_ : downArrowMenu_;
    tarnel::MenuItemImage* arrow = forward ? up_arrow : down_arrow;
    // The previous-page arrow re-times the touch hand-back before it looks at its own state.
    if (!forward) {
        unschedule(&p4_DressUp_View::touch_enable);
        scheduleOnce(&p4_DressUp_View::touch_enable, kTouchBackDelay);
    }
    // Each arrow checks only itself: a dimmed arrow has no page to turn to, and a running press
    // means its last turn is too recent.
    if (arrowMenu->getOpacity() != 255 || arrow->getNumberOfRunningActions() > 0) return;
    const DressUpCatalogue catalogue = openCatalogue();
    CataloguePaging& pages = paging_[index(catalogue)];
    // An empty result means there is no page in that direction, and the strip is left as it is.
    const std::optional<PageTurn> turn = forward ? pages.next() : pages.previous();
    if (!turn) return;
    // The next arrow restarts the touch timer only for a turn that really happens, so a refused
    // tap leaves a pending hand-back alone.
    if (forward) {
        unschedule(&p4_DressUp_View::touch_enable);
        scheduleOnce(&p4_DressUp_View::touch_enable, kTouchBackDelay);
    }

    const float s = design::s();
    // The size the arrow returns to after the press: 1.1 times s on the phones, s elsewhere.
    const float base = (isIphone5 || isIphone ? 1.1f : 1.0f) * s;
    tarnel::audio()->playEffect(kClickSound);
    arrow->runAction(tarnel::Sequence::create({tarnel::ScaleTo::create(kArrowPressHalf, design::rx(), 0.7f * design::ry()),
                                               tarnel::ScaleTo::create(kArrowPressHalf, base)}));
    (forward ? downArrowMenu_ : upArrowMenu_)->setOpacity(255);

    // No thumbnail can be chosen while it slides; touch_enable ends this after 0.8 s.
    setStripTouch(catalogue, false);
    Strip& thumbs = thumbs_[index(catalogue)];
    // The thumbnails leaving go to a single parking slot, while arriving[0], [1] and [2] move from
    // wherever they were parked to slots 1, 2 and 3.
    for (int i = 0; i < kThumbsPerPage; ++i) {
        thumbs[turn->leaving[i]].menu->runAction(tarnel::MoveTo::create(kPageMoveSeconds, getThumbSlot(turn->leaveTo)));
        thumbs[turn->arriving[i]].menu->runAction(tarnel::MoveTo::create(kPageMoveSeconds, thumb_slot[1 + i]));
    }
    // Must come after the opposite arrow was set to 255 above. Turning back to the first page, for
    // example, leaves the next arrow at 255 and the previous one at 100.
    if (turn->atLastPage) upArrowMenu_->setOpacity(kDimmedArrow);
    if (turn->atFirstPage) downArrowMenu_->setOpacity(kDimmedArrow);
    page_start = turn->newStart;
}
