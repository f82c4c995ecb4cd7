// The fixture of the dress-up tests: the real p4_DressUp_View with pictures of the manifest's
// sizes, taps on its thumbnails and buttons in design points, and look-ups of what was played.
//
//   TEST_F(DressUpTest, DressGoesOn) {
//       enter();
//       waitForPanels();
//       tapThumb(DressUpCatalogue::Dress, 2);
//       EXPECT_EQ(dress, 2);
//   }
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "DressUpLooks.h"
#include "StageTestSupport.h"
#include "p4_DressUp_View.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

class DressUpTest : public StageTest {
protected:
    using Part = p4_DressUp_View::Part;

    // The stage runs, one frame in, with the looks the globals hold now.
    void enter() {
        stage = startStage<p4_DressUp_View>(p4_DressUp_View::scene());
        ASSERT_NE(stage, nullptr);
    }
    static p4_DressUp_View* runningStage() { return StageTest::runningStage<p4_DressUp_View>(); }

    // The right panel, arrows and dress strip are in (2 s wait, 0.8 s slide).
    static void waitForPanels() { seconds(3); }

    // --- Fingers ---------------------------------------------------------------------------------
    static tarnel::Vec2 centreOf(const tarnel::Node* node) {
        const tarnel::Size size = node->getContentSize();
        return node->convertToWorldSpace(tarnel::Vec2(size.width / 2, size.height / 2));
    }
    void tapNode(const tarnel::Node* node) { tap(centreOf(node)); }
    void tapThumb(DressUpCatalogue catalogue, int n) { tapNode(stage->getThumb(catalogue, n)); }
    // A tap, then long enough for the thumbnail's pulse (0.6 s) to end.
    void chooseThumb(DressUpCatalogue catalogue, int n) {
        tapThumb(catalogue, n);
        seconds(0.7f);
    }
    // The category button, then the strip's way in (1 s out, 0.8 s back).
    void openCatalogue(int tab) {
        tapNode(stage->getCategoryItem(tab));
        seconds(1.9f);
    }
    // The bottom arrow (next page) or the top one, then the slide and the touch hand-back.
    void nextPage() {
        tapNode(stage->getUpArrow());
        seconds(0.9f);
    }
    void previousPage() {
        tapNode(stage->getDownArrow());
        seconds(0.9f);
    }
    void tapDone() { tap(worldOf(stage->getDoneButton())); }

    // Thumbnails of a catalogue whose centre lies on the screen, in top-to-bottom order.
    std::vector<int> thumbsInView(DressUpCatalogue catalogue) const {
        std::vector<std::pair<float, int>> seen;
        const int count = catalogueBounds(catalogue).thumbnails;
        for (int n = 1; n <= count; ++n) {
            const tarnel::Vec2 at = centreOf(stage->getThumb(catalogue, n));
            if (at.x > 0 && at.x < kDesignWidth && at.y > 0 && at.y < kDesignHeight) seen.push_back({-at.y, n});
        }
        std::sort(seen.begin(), seen.end());
        std::vector<int> out;
        for (const auto& [y, n] : seen) out.push_back(n);
        return out;
    }

    // --- What was heard ------------------------------------------------------------------------
    int eventCount(const std::string& event) const {
        return static_cast<int>(std::count(audio.events().begin(), audio.events().end(), event));
    }

    p4_DressUp_View* stage = nullptr;
};
