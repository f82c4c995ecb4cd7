// What the game benchmarks share: the game running off-screen through EGL and the GLES renderer
// at a window size, over the build's generated pictures, with a recording host, a seeded random
// source and the device profile of that window; fingers are sent in design points, as the
// platform sends them, and frames are stepped at a fixed 1/60 s. All of it is undone on scope exit.
//
//   benchsupport::OffscreenGame game(1280, 720, "Brush.png");
//   if (!game.ready()) return state.SkipWithError(game.error().c_str());
//   auto* spa = game.run<SpaView>(SpaView::scene());
//   benchsupport::tap(point);
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "tarnel/core/Director.h"
#include "tarnel/platform/RecordingHost.h"
#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#include "tarnel/scene/Scene.h"

namespace benchsupport {

inline constexpr float kStep = 1.0f / 60;
inline constexpr double kFrameMs = 1000.0 / 60;

class OffscreenGame {
public:
    // `probe` names a generated picture whose absence means the assets were not built.
    OffscreenGame(int width, int height, const std::string& probe);
    ~OffscreenGame();

    OffscreenGame(const OffscreenGame&) = delete;
    OffscreenGame& operator=(const OffscreenGame&) = delete;

    bool ready() const { return error_.empty(); }
    // Why it is not ready.
    const std::string& error() const { return error_; }
    tarnel::GlesRenderer& renderer() { return *renderer_; }
    tarnel::RecordingHost& host() { return host_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Runs `scene`, steps `frames` frames and gives its first layer as L (null when it is not one).
    template <typename L>
    L* run(tarnel::Scene* scene, int frames = 1) {
        return dynamic_cast<L*>(start(scene, frames));
    }

private:
    tarnel::Node* start(tarnel::Scene* scene, int frames);

    std::string error_;
    int width_ = 0;
    int height_ = 0;
    std::unique_ptr<tarnel::EglContext> context_;
    std::unique_ptr<tarnel::GlesRenderer> renderer_;
    tarnel::RecordingHost host_;
    bool hosted_ = false;
};

using Phase = void (tarnel::Director::*)(std::span<const tarnel::TouchPoint>);

// One finger event at a point of the design area.
void send(Phase phase, tarnel::Vec2 designPoint);
inline void down(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesBegin, p); }
inline void move(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesMove, p); }
inline void up(tarnel::Vec2 p) { send(&tarnel::Director::handleTouchesEnd, p); }
void stepFrames(int n);
// Down and up at a point, then one frame.
void tap(tarnel::Vec2 designPoint);
// Where a node's position lies in the design area.
tarnel::Vec2 worldOf(const tarnel::Node* node);

// The middle sample (the upper one of an even count); 0 for none.
double median(std::vector<double> samples);

}  // namespace benchsupport
