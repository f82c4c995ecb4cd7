// What the stage fixtures share: the manifest's pictures as plain white ones of their sizes, the
// running stage looked up by its class, time in seconds, one finger injected in design points,
// and the effects that were played.
//
//   class SpaTest : public StageTest {
//       void SetUp() override {
//           StageTest::SetUp();
//           spa = startStage<SpaView>(SpaView::scene());
//       }
//   };
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "GameTest.h"
#include "WhitePictures.h"
#include "tarnel/scene/Sprite.h"

namespace stagetest {

// PNG bytes of an opaque white picture for every image of the manifest.
inline const std::map<std::string, std::string>& manifestPictures() { return testpictures::whiteManifestPictures(); }

// The file name of the picture a sprite shows ("" for none).
inline std::string pictureOf(const tarnel::Sprite* sprite) {
    if (!sprite || !sprite->getTexture()) return "";
    return std::filesystem::path(sprite->getTexture()->getSourcePath()).filename().string();
}

}  // namespace stagetest

class StageTest : public GameTest {
protected:
    // The pictures, then the device profile.
    void SetUp() override {
        GameTest::SetUp();
        addPictures();
        if (HasFatalFailure()) return;
        applyDeviceProfile();
    }

    // Every manifest picture, white, of its size; a fixture may look elsewhere first.
    virtual void addPictures() {
        const auto& made = stagetest::manifestPictures();
        ASSERT_FALSE(made.empty()) << "Resources/manifest.json lists no pictures";
        for (const auto& [name, png] : made) addResource(name, png);
    }

    // The real particle lists, so the sparkles burst.
    void addParticleLists() {
        for (const char* list : {"ToolCompleteParticle.plist", "PhaseCompleteParticle.plist"}) {
            std::ifstream in(std::string(BELVARO_SOURCE_DIR) + "/Resources/" + list);
            addResource(list, std::string(std::istreambuf_iterator<char>(in), {}));
        }
    }

    // The running scene's first layer as a `Stage`, or null when it is something else.
    template <class Stage>
    static Stage* runningStage() {
        tarnel::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<Stage*>(scene->getChildren().front());
    }
    // Runs `scene` one frame and returns its stage (null when the scene holds none).
    template <class Stage>
    static Stage* startStage(tarnel::Scene* scene) {
        director().runWithScene(scene);
        stepFrames(1);
        return runningStage<Stage>();
    }

    static void seconds(float s) { stepFrames(static_cast<int>(s * 60 + 0.5f)); }

    // --- One finger, in design points (the stage layer's own space) ----------------------------
    static void send(void (tarnel::Director::*phase)(std::span<const tarnel::TouchPoint>), tarnel::Vec2 p) {
        const tarnel::Vec2 view = director().convertToUI(p);
        const tarnel::TouchPoint finger{1, view.x, view.y};
        (director().*phase)({&finger, 1});
    }
    void down(tarnel::Vec2 p) {
        send(&tarnel::Director::handleTouchesBegin, p);
        last_ = p;
    }
    // A move without a frame.
    static void move(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesMove, p); }
    static void up(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesEnd, p); }
    // Lifts where the finger was last.
    void up() { up(last_); }
    // One move, then one frame.
    void moveTo(tarnel::Vec2 p) {
        move(p);
        last_ = p;
        stepFrames(1);
    }
    // Moves from the last point to `p` in steps of at most `stride` points.
    void glideTo(tarnel::Vec2 p, float stride) {
        const int steps = std::max(1, static_cast<int>(last_.distance(p) / stride));
        const tarnel::Vec2 from = last_;
        for (int i = 1; i <= steps; ++i) moveTo(from + (p - from) * (static_cast<float>(i) / steps));
    }
    void release() {
        up();
        stepFrames(1);
    }
    // The system takes the finger away where it was last (a call, the app sent away), then a frame.
    void cancelFinger() {
        send(&tarnel::Director::handleTouchesCancel, last_);
        stepFrames(1);
    }
    void tap(tarnel::Vec2 p) {
        down(p);
        up(p);
        stepFrames(1);
    }

    // --- Where things are, in the stage layer's space -------------------------------------------
    static tarnel::Vec2 worldOf(const tarnel::Node* node) {
        return node->getParent()->convertToWorldSpace(node->getPosition());
    }

    // --- What was heard -------------------------------------------------------------------------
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

    tarnel::Vec2 last_;  // where the finger was last put or moved
};
