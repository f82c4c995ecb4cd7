// The fixture of the title screen and level building tests: the real game from its start,
// pictures of known sizes so buttons can be hit, a small princess skeleton, and what the
// player would hear.
//
//   class TitleTest : public MenuScreenTest {};
//   TEST_F(TitleTest, PlayGoesToTheBuilding) {
//       MainScreen* title = showTitle();
//       tapOn(title->getPlayButton());
//   }
#pragma once

#include <string>
#include <vector>

#include "GameTest.h"
#include "Level_Screen.h"
#include "MainScreen.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Sprite.h"

class MenuScreenTest : public GameTest {
protected:
    // Frames from the first splash frame to the frame on which the title screen runs.
    static constexpr int kSplashFrames = 120;

    void SetUp() override {
        GameTest::SetUp();
        for (const char* button : {"vocal-on-button.png", "vocal-off-button.png", "muilty-button.png",
                                   "sound-on-button.png", "sound-off-button.png", "play-button.png",
                                   "perivios.png", "Level Multi.png"}) {
            addPicture(button, 60, 60);
        }
        addPicture("English.png", 300, 120);
        addPicture("Spanish.png", 300, 120);
        for (const char* box : {"DummyBack1.png", "DummyBack2.png", "DummyBack3.png", "DummyBack4.png"}) {
            addPicture(box, 200, 200);
        }
        addPicture("house2.png", 200, 100);
        addResourceCopy("dot.png", "dot.png");
        addResourceCopy("sparkle.plist", "ToolCompleteParticle.plist");
        addPrincess("character_1");
        addPrincess("character_2");
    }

    // A plain opaque picture of w x h pixels under `name`.
    void addPicture(const std::string& name, int w, int h) {
        tarnel::Image image;
        image.width = w;
        image.height = h;
        image.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
        std::vector<uint8_t> png;
        ASSERT_TRUE(tarnel::encodePng(image, png));
        addResource(name, std::string(png.begin(), png.end()));
    }

    // A one-bone skeleton with the three idle animations, 1 s each.
    void addPrincess(const std::string& base) {
        addPicture(base + ".png", 4, 4);
        addResource(base + ".atlas", base + ".png\nsize: 4,4\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n");
        std::string animations;
        for (const char* name : {"Ideal_EB", "Ideal2_EB", "Ideal2"}) {
            if (!animations.empty()) animations += ",";
            animations += std::string("\"") + name +
                          R"(": {"bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}})";
        }
        addResource(base + ".json", R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}], "slots": [],
                                        "skins": {"default": {}}, "animations": {)" +
                                        animations + "}}");
    }

    // Starts the game and steps until the title screen runs.
    MainScreen* showTitle() {
        startGame();
        stepFrames(kSplashFrames);
        return runningLayer<MainScreen>();
    }

    // From the title screen, through play and the 1.0 s iris, to the running level building.
    Level_Screen* showLevel() {
        MainScreen* title = showTitle();
        if (!title) return nullptr;
        tapOn(title->getPlayButton());
        stepFrames(61);
        return runningLayer<Level_Screen>();
    }

    template <typename T>
    static T* runningLayer() {
        tarnel::Scene* scene = director().getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front());
    }

    // A tap in the middle of a node.
    static void tapOn(const tarnel::Node* node) {
        ASSERT_NE(node, nullptr);
        const tarnel::Size size = node->getContentSize();
        tapAt(node->convertToWorldSpace(tarnel::Vec2(size.width / 2, size.height / 2)));
    }

    // Plays of `file` made while the effects volume was above 0, from the sound event `from` on.
    size_t heard(const std::string& file, size_t from = 0) const {
        float volume = 1;
        size_t count = 0;
        const std::string volumePrefix = "effects volume ";
        const std::string playPrefix = "effect play \"" + file + "\"";
        const std::vector<std::string>& events = audio.events();
        for (size_t i = 0; i < events.size(); ++i) {
            if (events[i].rfind(volumePrefix, 0) == 0) volume = std::stof(events[i].substr(volumePrefix.size()));
            if (i >= from && events[i].rfind(playPrefix, 0) == 0 && volume > 0) ++count;
        }
        return count;
    }
    size_t played(const std::string& file) const {
        return tracesStartingWith("effect play \"" + file + "\"").size();
    }

    static bool shows(const tarnel::Sprite* sprite, const std::string& picture) {
        return sprite && sprite->getTexture() &&
               sprite->getTexture() == tarnel::TextureCache::instance().textureForKey(picture);
    }
};
