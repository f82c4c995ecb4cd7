// A real renderer for the game tests that look at pixels: an off-screen EGL context (Mesa's
// software driver) with the GLES renderer current, for as long as the object lives. A fixture
// gets it from SetUp to TearDown around its own; where the machine has no off-screen EGL, the
// test is skipped.
//
//   class SpaRevealTest : public WithOffscreenGles<SpaTest> {};
//
//   if (!tarnel::EglContext::isAvailable()) GTEST_SKIP() << "no off-screen EGL context";
//   OffscreenGles gles(568, 320);
//   ASSERT_TRUE(gles.ready());
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"

class OffscreenGles {
public:
    OffscreenGles(int width, int height) {
        context_ = tarnel::EglContext::create(width, height);
        if (context_) renderer_ = tarnel::GlesRenderer::create();
        if (renderer_) tarnel::setCurrentRenderer(renderer_.get());
    }
    ~OffscreenGles() {
        if (renderer_) tarnel::setCurrentRenderer(nullptr);
    }
    OffscreenGles(const OffscreenGles&) = delete;
    OffscreenGles& operator=(const OffscreenGles&) = delete;

    bool ready() const { return renderer_ != nullptr; }
    tarnel::GlesRenderer& renderer() { return *renderer_; }

private:
    std::unique_ptr<tarnel::EglContext> context_;
    std::unique_ptr<tarnel::GlesRenderer> renderer_;  // declared last: goes before its context
};

template <class Fixture, int Width = 1280, int Height = 720>
class WithOffscreenGles : public Fixture {
protected:
    void SetUp() override {
        if (!tarnel::EglContext::isAvailable()) GTEST_SKIP() << "no off-screen EGL context on this machine";
        gles_.emplace(Width, Height);
        ASSERT_TRUE(gles_->ready());
        Fixture::SetUp();
    }
    void TearDown() override {
        Fixture::TearDown();
        gles_.reset();
    }
    tarnel::GlesRenderer& renderer() { return gles_->renderer(); }

private:
    std::optional<OffscreenGles> gles_;
};
