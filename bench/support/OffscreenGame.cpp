/*
 * Brings the engine's process-wide state up around an EGL context and takes it down again.
 * Construction stops at the first failure with the error text set, so scenes may be started only
 * once ready() is true. Input and frame stepping then go through the one shared director, so two
 * games must not be alive together.
 */
#include "OffscreenGame.h"

#include <algorithm>
#include <filesystem>

#include "GameState.h"
#include "tarnel/base/Random.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/Host.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/TextureCache.h"

namespace benchsupport {

OffscreenGame::OffscreenGame(int width, int height, const std::string& probe) : width_(width), height_(height) {
    if (!tarnel::EglContext::isAvailable()) {
        error_ = "no off-screen EGL context";
        return;
    }
    context_ = tarnel::EglContext::create(width, height);
    renderer_ = context_ ? tarnel::GlesRenderer::create() : nullptr;
    if (!context_ || !renderer_) {
        error_ = "EGL context or renderer failed";
        return;
    }
    // Made current before the picture check, so a game that fails there still has a renderer to
    // unset; the destructor therefore tests renderer_ for it, not hosted_.
    tarnel::setCurrentRenderer(renderer_.get());
    // The build's generated pictures and particle lists: what the game really draws.
    const std::filesystem::path resources = std::filesystem::path(BELVARO_BINARY_DIR) / "Resources";
    if (!std::filesystem::exists(resources / probe)) {
        error_ = "no generated assets in the build's Resources folder: build everything first";
        return;
    }
    tarnel::setHost(&host_);
    hosted_ = true;
    tarnel::Random::instance().seed(5);
    tarnel::FileUtils::instance().setSearchPaths({resources.string()});
    tarnel::Director::instance().setFrameSize(tarnel::Size(static_cast<float>(width), static_cast<float>(height)));
    applyDeviceProfile();
}

OffscreenGame::~OffscreenGame() {
    // Scenes go first and textures after them, while the context and renderer members still exist:
    // members are destroyed only after this body.
    if (hosted_) {
        tarnel::Director::reset();
        // Textures hold names of this context: the next game starts with none.
        tarnel::TextureCache::instance().removeAllTextures();
        resetGameStateForTests();
        tarnel::setHost(nullptr);
    }
    if (renderer_) tarnel::setCurrentRenderer(nullptr);
}

tarnel::Node* OffscreenGame::start(tarnel::Scene* scene, int frames) {
    auto& director = tarnel::Director::instance();
    director.runWithScene(scene);
    stepFrames(frames);
    tarnel::Scene* running = director.getRunningScene();
    // A null here passes through the dynamic_cast in run(), so callers see one null for no scene,
    // an empty scene or a first child of another type.
    if (!running || running->getChildren().empty()) return nullptr;
    return running->getChildren().front();
}

void send(Phase phase, tarnel::Vec2 designPoint) {
    auto& director = tarnel::Director::instance();
    const tarnel::Vec2 view = director.convertToUI(designPoint);
    // Each event carries the same finger number, so a down, its moves and its up form one touch.
    const tarnel::TouchPoint finger{1, view.x, view.y};
    (director.*phase)({&finger, 1});
}

void stepFrames(int n) {
    // Game time is independent of real time: 120 frames are 2 s of play however long they take to
    // draw.
    for (int i = 0; i < n; ++i) tarnel::Director::instance().mainLoop(kStep);
}

void tap(tarnel::Vec2 designPoint) {
    down(designPoint);
    up(designPoint);
    stepFrames(1);
}

// A position is relative to the parent, so the node must have one.
tarnel::Vec2 worldOf(const tarnel::Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

double median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

}  // namespace benchsupport
