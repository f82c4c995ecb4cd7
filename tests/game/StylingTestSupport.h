// The fixture of the styling tests: the real P3_MakeUp_View running with pictures of the
// manifest's sizes, fingers injected in design points, and look-ups of what it shows and plays.
//
//   TEST_F(StylingTest, LipsGoOn) {
//       openAndSettle(StyleCategory::Lips);
//       tapThumbnail(StyleCategory::Lips, 3);
//       EXPECT_TRUE(shows(stage->getLips(), "P3_Lips_3.png"));
//   }
#pragma once

#include <string>
#include <vector>

#include "P3_MakeUp_View.h"
#include "SettingPanel.h"
#include "StageTestSupport.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

class StylingTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        addParticleLists();
    }

    // Builds the stage now (the looks and I5_Height as the test left them) and runs it one frame.
    void startStage() {
        stage = StageTest::startStage<P3_MakeUp_View>(P3_MakeUp_View::scene());
        ASSERT_NE(stage, nullptr);
    }
    // The eye-colour strip has slid in (1.0 s wait, 0.8 s slide).
    void settle() { seconds(1.9f); }

    // --- The stage's controls ------------------------------------------------------------------
    tarnel::Vec2 thumbnailPoint(StyleCategory c, int i) const { return worldOf(stage->getThumbnail(c, i)); }
    void tapThumbnail(StyleCategory c, int i) { tap(thumbnailPoint(c, i)); }
    // Taps, then lets the pop (0.2 s) end so the next tap counts.
    void tapThumbnailAndWait(StyleCategory c, int i) {
        tapThumbnail(c, i);
        seconds(0.25f);
    }
    // The category's button, on whichever button page it stands.
    void pressCategory(StyleCategory c) {
        const bool onPage2 = c == StyleCategory::Lips || c == StyleCategory::Blush || c == StyleCategory::Hair;
        const bool page2Shown = stage->getButtonPage(2)->getPosition().x == 0;
        if (onPage2 != page2Shown) {
            tap(worldOf(onPage2 ? stage->getNextArrow()->getChildren().front()
                                : stage->getPreviousArrow()->getChildren().front()));
            seconds(0.35f);
        }
        tap(worldOf(stage->getCategoryButton(c)));
    }
    // Opens a catalogue and waits until it stands still (the eye-colour one is open at the start).
    void openAndSettle(StyleCategory c) {
        if (stage->openCategory() != c) pressCategory(c);
        seconds(0.9f);
    }
    void pressDown(StyleCategory c) { tap(worldOf(stage->getDownItem(c))); }
    void pressUp(StyleCategory c) { tap(worldOf(stage->getUpItem(c))); }

    // Thumbnails standing in slots 1..P of the strip, top to bottom (0 where a slot is empty).
    std::vector<int> shownThumbnails(StyleCategory c) const {
        const StyleCategoryInfo& info = styleCategory(c);
        std::vector<int> shown(static_cast<size_t>(info.pageSize), 0);
        for (int i = 1; i <= info.count; ++i) {
            for (int slot = 0; slot < info.pageSize; ++slot) {
                if (near(stage->getThumbnail(c, i)->getPosition(), stage->slotPosition(c, slot))) shown[static_cast<size_t>(slot)] = i;
            }
        }
        return shown;
    }
    // Moves end on their target up to float rounding.
    static bool near(tarnel::Vec2 a, tarnel::Vec2 b) { return a.distance(b) < 0.01f; }
    static std::vector<int> run(int first, int count) {
        std::vector<int> out;
        for (int i = 0; i < count; ++i) out.push_back(first + i);
        return out;
    }

    // --- What it shows and plays ---------------------------------------------------------------
    static bool shows(const tarnel::Sprite* sprite, const std::string& picture) {
        return sprite->getTexture() && sprite->getTexture() == tarnel::TextureCache::instance().textureForKey(picture);
    }
    bool nextArrowPulses() const {
        return p3_setting && p3_setting->getItem(SettingButton::Next)->getActionByTag(SettingPanel::kPulseTag);
    }

    P3_MakeUp_View* stage = nullptr;
};
