// The fixture game tests share: a fresh director and game state around every test, a
// recording host and audio, a seeded random source, fresh resource and writable folders,
// an empty texture cache, captured log and trace lines and picture look-ups, fixed 1/60 s frames.
//
//   class SplashTest : public GameTest {};
//   TEST_F(SplashTest, HandsOver) {
//       startGame();
//       stepFrames(120);
//       EXPECT_EQ(runningSceneName(), "MainScreen");
//   }
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "AppDelegate.h"
#include "GameState.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Random.h"
#include "tarnel/base/Trace.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/RecordingAudio.h"
#include "tarnel/platform/RecordingHost.h"
#include "tarnel/platform/UserDefault.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Scene.h"

inline constexpr float kFrameStep = 1.0f / 60;
inline constexpr const char* kHelperClass = "org/tarnel/lib/TarnelHelper";
inline constexpr const char* kGameHostClass = "com/lumivo/belvaro/belvaro";

class GameTest : public ::testing::Test {
protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        folder_ = fs::temp_directory_path() /
                  ("belvaro-game-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                   "-" + std::to_string(::getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "resources");
        fs::create_directories(folder_ / "writable");

        previousLogSink_ = tarnel::setLogSink([this](const std::string& line) { logLines.push_back(line); });
        previousTraceSink_ = tarnel::setTraceSink([this](const std::string& line) { traceLines.push_back(line); });
        tarnel::setHost(&host);
        tarnel::setAudio(&audio);
        tarnel::Random::instance().seed(5);
        auto& files = tarnel::FileUtils::instance();
        files.reset();
        files.setSearchPaths({(folder_ / "resources").string()});
        files.setWritablePath((folder_ / "writable").string());
        tarnel::UserDefault::instance().reset();
        auto& textures = tarnel::TextureCache::instance();
        textures.removeAllTextures();
        textures.setLoadObserver(
            [](const std::string& name, void* self) { static_cast<GameTest*>(self)->pictures.push_back(name); }, this);
        resetGameStateForTests();
        tarnel::Director::reset();
        director().setFrameSize(tarnel::Size(1280, 720));
        setDeviceLanguage("en");
    }

    void TearDown() override {
        tarnel::Director::reset();
        app_.reset();
        resetGameStateForTests();
        tarnel::UserDefault::instance().reset();
        tarnel::TextureCache::instance().setLoadObserver(nullptr, nullptr);
        tarnel::TextureCache::instance().removeAllTextures();
        tarnel::FileUtils::instance().reset();
        tarnel::setHost(nullptr);
        tarnel::setAudio(nullptr);
        tarnel::setLogSink(previousLogSink_);
        tarnel::setTraceSink(previousTraceSink_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    static tarnel::Director& director() { return tarnel::Director::instance(); }

    void setDeviceLanguage(const std::string& code) { host.setStringAnswer(kHelperClass, "getCurrentLanguage", code); }

    // The platform's start: the surface exists, the delegate is created and run.
    void startGame() {
        app_.emplace();
        ASSERT_EQ(app_->run(), 0);
    }

    // A later launch of the process: globals from their start values, settings read from disk.
    void restartProcess() {
        tarnel::Director::reset();
        app_.reset();
        resetGameStateForTests();
        tarnel::UserDefault::instance().reset();
        director().setFrameSize(tarnel::Size(1280, 720));
        host.clearCalls();
        traceLines.clear();
        startGame();
    }

    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(kFrameStep);
    }

    // The class of the running scene's first layer, or of the transition.
    static std::string runningSceneName() {
        tarnel::Scene* scene = director().getRunningScene();
        return scene ? scene->traceName() : "";
    }

    // A scene holding `content` runs from now on (the device profile is applied first).
    static tarnel::Scene* runSceneWith(tarnel::Node* content) {
        applyDeviceProfile();
        auto* scene = tarnel::Scene::create();
        if (content) scene->addChild(content);
        director().runWithScene(scene);
        stepFrames(1);
        return scene;
    }

    // A tap at a point of the design area (568 x 320), sent as the platform sends it.
    static void tapAt(tarnel::Vec2 designPoint) {
        const tarnel::Vec2 view = director().convertToUI(designPoint);
        const tarnel::TouchPoint finger{1, view.x, view.y};
        director().handleTouchesBegin({&finger, 1});
        director().handleTouchesEnd({&finger, 1});
    }

    // Writes a resource file the game will find by `name`.
    void addResource(const std::string& name, const std::string& contents) {
        std::ofstream(folder_ / "resources" / name) << contents;
    }

    // Copies a file of the test fixtures into the resources under `name`.
    void addResourceCopy(const std::string& fixture, const std::string& name) {
        std::filesystem::copy_file(std::string(BELVARO_TEST_FIXTURES) + "/particles/" + fixture,
                                   folder_ / "resources" / name, std::filesystem::copy_options::overwrite_existing);
    }

    std::vector<std::string> hostMethods() const {
        std::vector<std::string> methods;
        for (const auto& call : host.calls()) methods.push_back(call.method);
        return methods;
    }
    std::vector<tarnel::HostCall> hostCallsTo(const std::string& method) const {
        std::vector<tarnel::HostCall> found;
        for (const auto& call : host.calls()) {
            if (call.method == method) found.push_back(call);
        }
        return found;
    }
    std::vector<std::string> tracesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : traceLines) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }
    // Pictures saved for sharing, and share sheets asked of the host.
    int savedPictures() const { return static_cast<int>(tracesStartingWith("file Image_Save.png").size()); }
    int shareSheets() const { return static_cast<int>(hostCallsTo("SaveImageAndroidJNI").size()); }
    bool askedForPicture(const std::string& name) const {
        return std::find(pictures.begin(), pictures.end(), name) != pictures.end();
    }
    bool hasLogContaining(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    tarnel::RecordingHost host;
    tarnel::RecordingAudio audio;
    std::vector<std::string> logLines;
    std::vector<std::string> traceLines;
    // Every picture name looked up on disk.
    std::vector<std::string> pictures;

private:
    std::filesystem::path folder_;
    std::optional<AppDelegate> app_;
    tarnel::LogSink previousLogSink_;
    tarnel::TraceSink previousTraceSink_;
};
