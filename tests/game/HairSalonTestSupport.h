// The fixture of the hair-salon tests: the real HairSalon running with pictures of the
// manifest's sizes, fingers injected in layer points, paging and tool choice by tapping the
// panel as a child does, and look-ups of strands and sounds.
//
//   TEST_F(HairSalonTest, CombLaysHairDown) {
//       choose(salon_layout::tool::kComb);
//       drag({strandPoint(5, 0.3f), strandPoint(5, 0.3f) - tarnel::Vec2(0, 30)});
//       EXPECT_FLOAT_EQ(strand(5).rotation, 180);
//   }
#pragma once

#include <string>
#include <vector>

#include "HairSalon.h"
#include "SettingPanel.h"
#include "StageTestSupport.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

class HairSalonTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        salon = startStage<HairSalon>(HairSalon::scene());
        ASSERT_NE(salon, nullptr);
    }

    // --- Fingers (StageTest), in layer points ---------------------------------------------------
    // Down on the first point, one move to each next one, up at the last (unless `lift` is false).
    void drag(const std::vector<tarnel::Vec2>& path, bool lift = true) {
        down(path.front());
        stepFrames(1);
        for (size_t i = 1; i < path.size(); ++i) moveTo(path[i]);
        if (lift) release();
    }

    // --- The panel ------------------------------------------------------------------------------
    static tarnel::Vec2 centreOf(const tarnel::Node* node) {
        const tarnel::Rect box = node->boundingBox();
        return {box.getMidX(), box.getMidY()};
    }
    void pressNext() {
        tap(centreOf(salon->getNextButton()));
        stepFrames(20);
    }
    void pressPrev() {
        tap(centreOf(salon->getPrevButton()));
        stepFrames(20);
    }
    void goToPage(int page) {
        for (int guard = 0; guard < 12 && salon->getPage() < page; ++guard) pressNext();
        for (int guard = 0; guard < 12 && salon->getPage() > page; ++guard) pressPrev();
    }
    // Pages to the tool's icon (1..12) and taps it, unless it is already chosen.
    void choose(int tool) {
        goToPage(salon_layout::kIcons[static_cast<size_t>(tool - 1)].page);
        if (salon->getSelectedTool() != tool) tap(iconHome(tool));
    }
    void chooseBottle(int n) {
        goToPage(n <= 6 ? 5 : 6);
        tap(centreOf(salon->getBottle(n)));
    }
    static tarnel::Vec2 iconHome(int tool) {
        const tarnel::Vec2 at = salon_layout::kIcons[static_cast<size_t>(tool - 1)].at;
        return design::point(at.x, at.y);
    }

    // --- Strands --------------------------------------------------------------------------------
    const salon_hair::Strand& strand(int i) const { return salon->model().strand(i); }
    // A point on strand i's middle line, `t` of the way from its root to its tip.
    tarnel::Vec2 strandPoint(int i, float t) const {
        const tarnel::Sprite* sprite = salon->getStrand(i);
        const tarnel::Size size = sprite->getContentSize();
        const float rootY = salon_hair::kStrandAnchor.y * size.height;
        return sprite->convertToWorldSpace(tarnel::Vec2(size.width / 2, rootY + t * (size.height - rootY)));
    }
    // Strand i as a stub, as the trimmer leaves it, or hidden, as the razor does.
    void makeStub(int i) {
        salon_hair::Strand& st = salon->modelForTests().edit(i);
        st.scaleX = st.scaleY = 0.04f * design::s();
    }
    void makeHidden(int i) { salon->modelForTests().edit(i).visible = false; }

    // --- What was heard -------------------------------------------------------------------------
    bool heardLine(const std::string& text) const {
        return std::any_of(audio.events().begin(), audio.events().end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    HairSalon* salon = nullptr;
};
