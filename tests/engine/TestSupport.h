// The fixture engine tests share: a fresh director around every test, a 1280x720 view showing
// the 568x320 design area (exact fit), captured log and trace lines, fixed 1/60 s frames.
//
//   class MyTest : public tarnel::test::EngineTest {};
//   TEST_F(MyTest, Something) {
//       auto* layer = tarnel::Layer::create();
//       runSceneWith(layer);
//       stepFrames(30);
//       EXPECT_TRUE(hasTrace("scene Layer"));
//   }
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/core/Director.h"
#include "tarnel/scene/Scene.h"

namespace tarnel::test {

inline constexpr float kFrameStep = 1.0f / 60;
inline constexpr Size kFramePixels{1280, 720};
inline constexpr Size kDesignSize{568, 320};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetDirector();
        previousLogSink_ = setLogSink([this](const std::string& line) { logLines.push_back(line); });
        previousTraceSink_ = setTraceSink([this](const std::string& line) { traceLines.push_back(line); });
    }

    void TearDown() override {
        Director::reset();
        setLogSink(previousLogSink_);
        setTraceSink(previousTraceSink_);
    }

    static Director& director() { return Director::instance(); }

    // A fresh director with the fixture's view (for tables that need one per case).
    static void resetDirector() {
        Director::reset();
        director().setFrameSize(kFramePixels);
        director().setDesignResolutionSize(kDesignSize.width, kDesignSize.height, ResolutionPolicy::ExactFit);
    }

    // Runs mainLoop n times with fixed 1/60 s steps.
    static void stepFrames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(kFrameStep);
    }

    // A new scene holding `content` (may be null) becomes the running scene at once.
    static Scene* runSceneWith(Node* content) {
        Scene* scene = Scene::create();
        if (content) scene->addChild(content);
        director().runWithScene(scene);
        return scene;
    }

    bool hasTrace(const std::string& line) const {
        return std::find(traceLines.begin(), traceLines.end(), line) != traceLines.end();
    }
    bool hasLogContaining(const std::string& text) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::vector<std::string> tracesStartingWith(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const std::string& line : traceLines) {
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> logLines;
    std::vector<std::string> traceLines;

private:
    LogSink previousLogSink_;
    TraceSink previousTraceSink_;
};

}  // namespace tarnel::test
