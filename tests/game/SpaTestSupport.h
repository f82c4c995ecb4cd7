// The fixture of the spa tests: the real SpaView running with pictures of the manifest's sizes,
// fingers injected in design points, and look-ups of what was played.
//
//   TEST_F(SpaTest, BrushPaints) {
//       drag({itemPoint(spa_tool::kBlueMask), tipAt(dotCentre(0))});
//       EXPECT_GT(spa->getCoveredDots(), 0);
//   }
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "GameTest.h"
#include "WhitePictures.h"
#include "MenuTouchDown2.h"
#include "SettingPanel.h"
#include "SpaView.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

namespace spatest {

// PNG bytes of an opaque white picture for every image of the manifest.
inline const std::map<std::string, std::string>& manifestPictures() { return testpictures::whiteManifestPictures(); }

}  // namespace spatest

class SpaTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        const auto& made = spatest::manifestPictures();
        ASSERT_FALSE(made.empty()) << "Resources/manifest.json lists no pictures";
        for (const auto& [name, png] : made) addResource(name, png);
        applyDeviceProfile();
        director().runWithScene(SpaView::scene());
        stepFrames(1);
        spa = dynamic_cast<SpaView*>(director().getRunningScene()->getChildren().front());
        ASSERT_NE(spa, nullptr);
    }

    // --- Fingers, in design points (the layer's own space) ------------------------------------
    static void send(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), tarnel::Vec2 p) {
        const tarnel::Vec2 view = director().convertToUI(p);
        const tarnel::TouchPoint finger{1, view.x, view.y};
        (director().*phase)({&finger, 1});
    }
    static void down(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesBegin, p); }
    static void up(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesEnd, p); }
    // One move, then one frame.
    void moveTo(tarnel::Vec2 p) {
        send(&tarnel::Director::handleTouchesMove, p);
        last_ = p;
        stepFrames(1);
    }
    // Moves from the last point to `p` in steps of at most `stride` points.
    void glideTo(tarnel::Vec2 p, float stride = 6) {
        const int steps = std::max(1, static_cast<int>(last_.distance(p) / stride));
        const tarnel::Vec2 from = last_;
        for (int i = 1; i <= steps; ++i) moveTo(from + (p - from) * (static_cast<float>(i) / steps));
    }
    // Down on the first point, glides through the rest, up at the last (unless `lift` is false).
    void drag(const std::vector<tarnel::Vec2>& path, bool lift = true) {
        down(path.front());
        last_ = path.front();
        stepFrames(1);
        for (size_t i = 1; i < path.size(); ++i) glideTo(path[i]);
        if (lift) release();
    }
    void release() {
        up(last_);
        stepFrames(1);
    }
    void tap(tarnel::Vec2 p) {
        down(p);
        up(p);
        stepFrames(1);
    }

    // --- Where things are, in the layer's space ------------------------------------------------
    static tarnel::Vec2 worldOf(const tarnel::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }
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
    // Holds the shower over the forehead until the job is done (or a limit).
    void rinse(int showerTag, SpaJob job) {
        const tarnel::Vec2 forehead = design::point(523, 552);
        drag({itemPoint(showerTag), forehead}, false);
        for (int frame = 0; frame < 600 && !spa->isJobDone(job); ++frame) {
            moveTo(forehead + tarnel::Vec2(static_cast<float>(frame % 2), 0));
        }
        release();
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

    // --- What was heard ------------------------------------------------------------------------
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> files;
        for (const std::string& line : audio.events()) {
            const std::string prefix = "effect play \"";
            if (line.rfind(prefix, 0) != 0) continue;
            files.push_back(line.substr(prefix.size(), line.find('"', prefix.size()) - prefix.size()));
        }
        return files;
    }
    int timesPlayed(const std::string& file) const {
        const auto files = effectsPlayed();
        return static_cast<int>(std::count(files.begin(), files.end(), file));
    }

    SpaView* spa = nullptr;
    tarnel::Vec2 last_;
};
