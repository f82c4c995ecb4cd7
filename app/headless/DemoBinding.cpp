// The headless runner without the game: one coloured screen that answers touches and the
// Back key, so the runner, its script and its events can be tried on the engine alone.
#include "app/headless/AppBinding.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Scene.h"

namespace headless {
namespace {

class DemoScreen : public tarnel::LayerColor {
public:
    static tarnel::Scene* scene(uint8_t shade) {
        auto* scene = tarnel::Scene::create();
        auto* layer = new DemoScreen();
        if (!layer->init(tarnel::Color4B{40, shade, 160, 255}, -1, -1)) {
            delete layer;
            return scene;
        }
        layer->autorelease();
        layer->shade_ = shade;
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        scene->addChild(layer);
        return scene;
    }

    void onTouchesEnded(const std::vector<tarnel::Touch*>&) override { tarnel::audio()->playEffect("tap.mp3"); }
    // Back shows the next shade, so a script can see a scene change.
    void onBackPressed() override {
        tarnel::Director::instance().replaceScene(scene(static_cast<uint8_t>(shade_ + 60)));
    }

private:
    uint8_t shade_ = 0;
};

class DemoApplication : public tarnel::Application {
public:
    bool applicationDidFinishLaunching() override {
        auto& director = tarnel::Director::instance();
        director.setDesignResolutionSize(568, 320, tarnel::ResolutionPolicy::ExactFit);
        tarnel::audio()->playBackgroundMusic("music.mp3", true);
        director.runWithScene(DemoScreen::scene(80));
        return true;
    }
    void applicationDidEnterBackground() override {
        tarnel::Director::instance().stopAnimation();
        tarnel::audio()->pauseBackgroundMusic();
    }
    void applicationWillEnterForeground() override {
        tarnel::Director::instance().startAnimation();
        tarnel::audio()->resumeBackgroundMusic();
    }
};

}  // namespace

AppBinding appBinding() {
    AppBinding binding;
    binding.name = "the engine demo (the game is not part of this build)";
    binding.createApplication = [] { return std::make_unique<DemoApplication>(); };
    binding.hostCallback = [](HostCallback, const std::string&) {
        tarnel::log("headless: the engine demo has no host callbacks; ignored");
    };
    return binding;
}

}  // namespace headless
