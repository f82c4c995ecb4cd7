// The fixture of the make-up tests: the real P2_MakeUp running with pictures of the manifest's
// sizes, fingers injected in design points, whole make-ups painted by dragging over every marker.
//
//   TEST_F(MakeUpTest, SpongeCleans) {
//       paintStep(0);
//       EXPECT_EQ(stage->getToolStep(), 2);
//   }
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "GameState.h"
#include "HintAnimation.h"
#include "P2_MakeUp.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "StageTestSupport.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

namespace mk = makeup_layout;

class MakeUpTest : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        if (HasFatalFailure()) return;
        addParticleLists();
        startStage();
    }
    void addPictures() override {
        if (usesBuiltPictures()) {
            const std::string built = std::string(BELVARO_BINARY_DIR) + "/Resources";
            ASSERT_TRUE(std::filesystem::exists(built + "/Char_Body.png")) << "build the generated assets first";
            tarnel::FileUtils::instance().setSearchPaths({built});
        }
        StageTest::addPictures();
    }

    // The build's generated pictures instead of plain white ones of their sizes (eye openings,
    // the sponge's shape).
    virtual bool usesBuiltPictures() const { return false; }

    // A new make-up stage runs from now on (one frame stepped).
    void startStage() {
        stage = StageTest::startStage<P2_MakeUp>(P2_MakeUp::scene());
        ASSERT_NE(stage, nullptr);
    }

    // --- Fingers (StageTest), in the make-up's stride ---------------------------------------------
    using StageTest::glideTo;
    void glideTo(tarnel::Vec2 p) { glideTo(p, 4); }

    // --- Where things are ----------------------------------------------------------------------
    tarnel::Vec2 trayPoint(int trayTool) const { return worldOf(stage->getTrayTool(trayTool)); }
    tarnel::Vec2 toolPoint(int k) const { return trayPoint(mk::step(k).trayTool); }
    // The finger that puts step k's hit rectangle on marker i.
    tarnel::Vec2 fingerOnMarker(int k, int i) const {
        return stage->fingerFor(k, mk::markerPoints(k)[static_cast<size_t>(i)]);
    }

    // --- Pages ---------------------------------------------------------------------------------
    void pressNext() {
        tap(worldOf(stage->getNextArrowItem()));
        stepFrames(61);
    }
    void pressPrev() {
        tap(worldOf(stage->getPrevArrowItem()));
        stepFrames(61);
    }
    void goToPage(int page) {
        for (int i = 0; i < 4 && stage->getPage() < page; ++i) pressNext();
        for (int i = 0; i < 4 && stage->getPage() > page; ++i) pressPrev();
    }

    // --- Painting ------------------------------------------------------------------------------
    // Picks up step k's tool (turning to its page first) and keeps it in hand.
    void pickUp(int k) {
        goToPage(mk::kTray[static_cast<size_t>(mk::step(k).trayTool)].page);
        down(toolPoint(k));
        stepFrames(1);
    }
    // Drags the tool in hand over markers [from, to) of step k, stopping where the step is done.
    void coverMarkers(int k, int from, int to) {
        for (int i = from; i < to && stage->getToolStep() == 2 * k + 1; ++i) glideToUntil(fingerOnMarker(k, i), k);
    }
    void glideToUntil(tarnel::Vec2 p, int k, float stride = 4) {
        const int steps = std::max(1, static_cast<int>(last_.distance(p) / stride));
        const tarnel::Vec2 from = last_;
        for (int i = 1; i <= steps && stage->getToolStep() == 2 * k + 1; ++i) {
            moveTo(from + (p - from) * (static_cast<float>(i) / steps));
        }
    }
    // The whole make-up of step k by dragging, then the finger lifts.
    void paintStep(int k) {
        pickUp(k);
        coverMarkers(k, 0, mk::markerCount(k));
        release();
    }
    // Every make-up before step k, each followed by the second of touch being off.
    void paintUpTo(int k) {
        for (int i = 0; i < k; ++i) {
            paintStep(i);
            stepFrames(61);
        }
    }

    P2_MakeUp* stage = nullptr;
};
