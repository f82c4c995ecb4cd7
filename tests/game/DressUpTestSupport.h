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

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "DressUpLooks.h"
#include "GameTest.h"
#include "WhitePictures.h"
#include "p4_DressUp_View.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

namespace dressuptest {

// PNG bytes of an opaque white picture for every image of the manifest.
inline const std::map<std::string, std::string>& manifestPictures() { return testpictures::whiteManifestPictures(); }

inline std::string pictureOf(const tarnel::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return "";
    return std::filesystem::path(sprite->getTexture()->getSourcePath()).filename().string();
}

}  // namespace dressuptest

class DressUpTest : public GameTest {
protected:
    using Part = p4_DressUp_View::Part;

    void SetUp() override {
        GameTest::SetUp();
        const auto& made = dressuptest::manifestPictures();
        ASSERT_FALSE(made.empty()) << "Resources/manifest.json lists no pictures";
        for (const auto& [name, png] : made) addResource(name, png);
        applyDeviceProfile();
    }

    // The stage runs, one frame in, with the looks the globals hold now.
    void enter() {
        director().runWithScene(p4_DressUp_View::scene());
        stepFrames(1);
        stage = runningStage();
        ASSERT_NE(stage, nullptr);
    }
    static p4_DressUp_View* runningStage() {
        tarnel::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<p4_DressUp_View*>(scene->getChildren().front());
    }

    static void seconds(float s) { stepFrames(static_cast<int>(s * 60 + 0.5f)); }
    // The right panel, arrows and dress strip are in (2 s wait, 0.8 s slide).
    static void waitForPanels() { seconds(3); }

    // --- Fingers ---------------------------------------------------------------------------------
    static tarnel::Vec2 centreOf(const tarnel::Node* node) {
        const tarnel::Size size = node->getContentSize();
        return node->convertToWorldSpace(tarnel::Vec2(size.width / 2, size.height / 2));
    }
    static void send(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), tarnel::Vec2 p) {
        const tarnel::Vec2 view = director().convertToUI(p);
        const tarnel::TouchPoint finger{1, view.x, view.y};
        (director().*phase)({&finger, 1});
    }
    static void down(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesBegin, p); }
    static void move(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesMove, p); }
    static void up(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesEnd, p); }
    static void tapNode(const tarnel::Node* node) {
        const tarnel::Vec2 at = centreOf(node);
        down(at);
        up(at);
        stepFrames(1);
    }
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
    void tapDone() {
        const tarnel::Sprite* done = stage->getDoneButton();
        const tarnel::Vec2 at = done->getParent()->convertToWorldSpace(done->getPosition());
        down(at);
        up(at);
        stepFrames(1);
    }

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
    int eventCount(const std::string& event) const {
        return static_cast<int>(std::count(audio.events().begin(), audio.events().end(), event));
    }

    p4_DressUp_View* stage = nullptr;
};
