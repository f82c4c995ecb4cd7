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
//
// Also: QuadRecorder keeps what nodes submit (node->visit(recorder, AffineTransform::identity())),
// whiteTexture(w, h) gives a node a picture of a size.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/render/Texture2D.h"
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
    size_t logLinesContaining(const std::string& text) const {
        return static_cast<size_t>(std::count_if(logLines.begin(), logLines.end(), [&](const std::string& line) {
            return line.find(text) != std::string::npos;
        }));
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

// An EngineTest that reads its files from the test fixtures and leaves no texture cached.
class FixtureFilesTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::instance().setSearchPaths({BELVARO_TEST_FIXTURES});
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().reset();
        EngineTest::TearDown();
    }
};

// Draws nothing and keeps what nodes submit, one batch per submitQuads call; a new frame starts empty.
class QuadRecorder final : public Renderer {
public:
    struct Batch {
        Texture2D* texture = nullptr;
        BlendFunc blend;
        ShaderKind shader = ShaderKind::TextureColor;
        std::vector<Quad> quads;
    };

    void beginFrame(Size, Size, Color4F) override { batches.clear(); }
    void endFrame() override {}
    void submitQuads(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads) override {
        batches.push_back({texture, blend, shader, {quads.begin(), quads.end()}});
    }
    void setColorMask(ColorMask) override {}
    void pushTarget(RenderTarget*) override {}
    void popTarget() override {}
    void clear(Color4F) override {}
    int drawCallsLastFrame() const override { return static_cast<int>(batches.size()); }
    bool producesPixels() const override { return false; }

    // Every quad of every batch, in order.
    std::vector<Quad> allQuads() const {
        std::vector<Quad> out;
        for (const Batch& batch : batches) out.insert(out.end(), batch.quads.begin(), batch.quads.end());
        return out;
    }
    // The texture of each batch, in order.
    std::vector<Texture2D*> textures() const {
        std::vector<Texture2D*> out;
        for (const Batch& batch : batches) out.push_back(batch.texture);
        return out;
    }

    std::vector<Batch> batches;
};

// A w x h picture of opaque white.
inline Image whiteImage(int width, int height) {
    Image image;
    image.width = width;
    image.height = height;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 255);
    return image;
}

inline Texture2D* whiteTexture(int width, int height) { return Texture2D::createWithImage(whiteImage(width, height)); }

}  // namespace tarnel::test
