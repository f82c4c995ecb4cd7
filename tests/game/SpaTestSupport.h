// The fixture of the spa tests: the real SpaView running with pictures of the manifest's sizes,
// fingers injected in design points, and look-ups of what was played.
//
//   TEST_F(SpaTest, BrushPaints) {
//       drag({itemPoint(spa_tool::kBlueMask), tipAt(dotCentre(0))});
//       EXPECT_GT(spa->getCoveredDots(), 0);
//   }
#pragma once

#include <string>
#include <vector>

#include "MenuTouchDown2.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "StageTestSupport.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

class SpaTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        spa = startStage<SpaView>(SpaView::scene());
        ASSERT_NE(spa, nullptr);
    }

    // --- Fingers (StageTest), in the spa's stride -------------------------------------------------
    using StageTest::glideTo;
    void glideTo(tarnel::Vec2 p) { glideTo(p, 6); }
    // Down on the first point, glides through the rest, up at the last (unless `lift` is false).
    void drag(const std::vector<tarnel::Vec2>& path, bool lift = true) {
        down(path.front());
        stepFrames(1);
        for (size_t i = 1; i < path.size(); ++i) glideTo(path[i]);
        if (lift) release();
    }

    // --- Where things are, in the layer's space ------------------------------------------------
    tarnel::Vec2 itemPoint(int tag) const { return worldOf(spa->itemForTool(tag)); }
    tarnel::Vec2 dotCentre(int i) const {
        const tarnel::Rect box = spa->faceBox(spa->getDot(i));
        return {box.getMidX(), box.getMidY()};
    }
    // The touch that puts a tool's probe (offset from the finger in design units) on `target`.
    static tarnel::Vec2 fingerFor(tarnel::Vec2 target, float dx, float dy) {
        return target - tarnel::Vec2(dx * design::rx(), dy * design::ry());
    }
    static tarnel::Vec2 brushFingerFor(tarnel::Vec2 target) { return fingerFor(target, -50, 150); }

    // --- Pages ---------------------------------------------------------------------------------
    void pressNext() {
        tap(worldOf(spa->getNextButton()->getChildren().front()));
        stepFrames(36);
    }
    void pressPrev() {
        tap(worldOf(spa->getPrevButton()->getChildren().front()));
        stepFrames(36);
    }
    void goToPage(int page) {
        while (spa->getPage() < page) pressNext();
        while (spa->getPage() > page) pressPrev();
    }

    // --- Whole jobs by dragging ----------------------------------------------------------------
    // Paints the page's mask over every dot, row by row.
    void paintMask(int tag) {
        std::vector<tarnel::Vec2> path{itemPoint(tag)};
        for (int row = 0; row < 12; ++row) {
            for (int column = 0; column < 8; ++column) {
                const int c = row % 2 == 0 ? column : 7 - column;
                path.push_back(brushFingerFor(dotCentre(row * 8 + c)));
            }
        }
        drag(path);
    }
    // Holds the shower over the forehead until the job is done (or a limit), then lifts it
    // unless `lift` is false.
    void rinse(int showerTag, SpaJob job, bool lift = true) {
        const tarnel::Vec2 forehead = design::point(523, 552);
        drag({itemPoint(showerTag), forehead}, false);
        for (int frame = 0; frame < 600 && !spa->isJobDone(job); ++frame) {
            moveTo(forehead + tarnel::Vec2(static_cast<float>(frame % 2), 0));
        }
        if (lift) release();
    }
    // Wipes the visible drops one by one with the towel, waiting while none shows; true once
    // the towel has wiped all seventeen and gone back to the panel.
    bool dry(int towelTag, int maxMoves = 3000) {
        drag({itemPoint(towelTag), design::point(512, 330)}, false);
        for (int move = 0; move < maxMoves && spa->getSelectedTool() == towelTag; ++move) {
            const tarnel::Sprite* target = nullptr;
            for (int i = 0; i < SpaView::kDropCount && !target; ++i) {
                if (spa->getDrop(i)->isVisible()) target = spa->getDrop(i);
            }
            moveTo(target ? fingerFor(worldOf(target), 0, 50) : last_ + tarnel::Vec2(move % 2 == 0 ? 0.5f : -0.5f, 0));
        }
        release();
        return spa->getWipedDrops() == SpaView::kDropCount && spa->getSelectedTool() == spa_tool::kNone;
    }

    SpaView* spa = nullptr;
};
