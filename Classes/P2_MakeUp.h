// The make-up application stage: the princess in the middle, a tray of three tool pages along
// the bottom, and eight make-ups painted on in a fixed order. Each is a scratch-off: the stage
// photographs her into a window-sized snapshot above her, switches the finished look on beneath
// it, and the tool erases the snapshot's alpha where it passes; invisible markers in regions
// tell when the make-up is complete.
//
//   director.replaceScene(IrisTransition::create(0.5f, P2_MakeUp::scene()));
//
// Split by job: P2_MakeUp.cpp (creation, touches, timers, leaving), P2_MakeUp_Scene.cpp (the
// scene tree), P2_MakeUp_Carousel.cpp (tray and pages), P2_MakeUp_Painting.cpp (snapshot,
// strokes, coverage, completions, eyes). Tables are in MakeUpLayout.h, the markers' rules in
// MakeUpCoverage.h.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "FollowedFinger.h"
#include "MakeUpCoverage.h"
#include "MakeUpLayout.h"
#include "MakeUpStrokeBrush.h"
#include "StageExit.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/core/Touch.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Label;
class Menu;
class MenuItemImage;
class Node;
class ProgressTimer;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace tarnel

class P2_MakeUp : public tarnel::Layer, public StageExit::Leaving {
public:
    static constexpr int kRunningView = 3;
    static constexpr int kPulseTag = 3101;
    static constexpr int kVoiceTag = 3102;
    static constexpr float kCoveredScale = 0;
    static constexpr float kMarkerScale = 0.2f;
    static constexpr uint8_t kDimmed = 150;

    static tarnel::Scene* scene();
    static P2_MakeUp* create();
    bool init() override;
    ~P2_MakeUp() override;

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<tarnel::Touch*>& touches) override;
    void onBackPressed() override;
    void stageLeaves() override;

    // --- The stage's operations
    void reset(float dt = 0);
    void dummy_position();
    void prev_tools();
    void next_tools();
    void menuTochEnble(float dt = 0);
    void tochEnble(float dt = 0);
    void sound_finish(float dt = 0);
    void mainSound(float dt = 0);
    void DoEyeRotation();
    void StopEyeRotation();

    // --- Read-only views for tests, benchmarks and the demo
    int getToolStep() const { return tool_step; }
    float getProgress() const { return progress_value; }
    bool isDragSoundReady() const { return drag_sound_ready; }
    int getPage() const;
    int getMarkerCount() const { return marker_count; }
    // Where the next stamp of the stroke starts; (-100, -100) with no finger down.
    tarnel::Vec2 getStrokeFrom() const { return stroke_from; }
    const MakeUpCoverage& getCoverage() const { return coverage_; }
    int getCheck(int region) const { return coverage_.counter(region - 1); }
    tarnel::Sprite* getMarker(int i) const { return markers[static_cast<size_t>(i)]; }
    tarnel::Sprite* getTrayTool(int i) const { return trayTools_[static_cast<size_t>(i)]; }
    tarnel::Sprite* getToolInHand(int k) const { return inHand_[static_cast<size_t>(k)]; }
    tarnel::Sprite* getStamp(int k) const { return stamps_[static_cast<size_t>(k)]; }
    MakeUpStrokeBrush* getStrokeBrush() const { return strokeBrush_.get(); }
    // Any picture of the princess, hint picture or make-up by its file name (null if none).
    tarnel::Sprite* getPicture(const std::string& name) const;
    tarnel::Sprite* getBody() const { return body_; }
    tarnel::Sprite* getEyeball(bool left) const { return left ? eyeballLeft_ : eyeballRight_; }
    tarnel::RenderTexture* getSnapshot() const { return snapshot; }
    tarnel::Sprite* getBanner() const { return banner_; }
    tarnel::Label* getPercentLabel() const { return percentLabel_; }
    tarnel::ProgressTimer* getProgressBar() const { return progressBar_; }
    tarnel::Menu* getNextArrow() const { return nextMenu_; }
    tarnel::Menu* getPrevArrow() const { return prevMenu_; }
    tarnel::MenuItemImage* getNextArrowItem() const { return nextItem_; }
    tarnel::MenuItemImage* getPrevArrowItem() const { return prevItem_; }
    // The finger (layer space) that puts the step's hit rectangle centre on a body-local point.
    tarnel::Vec2 fingerFor(int k, tarnel::Vec2 bodyTarget) const;
    // A body-local point in the layer's space.
    tarnel::Vec2 bodyToLayer(tarnel::Vec2 bodyPoint) const;
    // True once a scene change away from this stage was asked for.
    bool isLeaving() const { return leaving_; }

private:
    // --- Building (P2_MakeUp_Scene.cpp)
    void buildScenery();
    void buildBody();
    void buildMakeUpPictures();
    void buildHints();
    void buildTools();
    void buildBanner();
    void buildArrows();
    tarnel::Sprite* addPicture(tarnel::Node* parent, const char* picture, tarnel::Vec2 at, int z, bool visible);

    // --- Tray and pages (P2_MakeUp_Carousel.cpp)
    bool pageShown(int page) const;
    void slideTools(int page, float dx);
    void pressArrow(tarnel::MenuItemImage* item);
    void disableArrows();
    void startPulse(tarnel::Node* node);
    void stopPulse(tarnel::Node* node);
    void lightTools(int k, bool lit);
    tarnel::Vec2 hintPointFor(int trayTool) const;
    tarnel::Vec2 trayHome(int trayTool) const;

    // --- Painting (P2_MakeUp_Painting.cpp)
    void pickUp(int k);
    void putBack(int k);
    void stampStroke();
    void placeToolInHand(int k);
    void coverMarkers(int k);
    void completeStep(int k);
    void completeLipstick();
    void setProgress(float value);
    void setStepHints(int k, float scale);
    void switchOff(int k);
    void switchOn(int k);
    void openEyes();
    std::vector<tarnel::Sprite*> hintsOf(int k) const;
    tarnel::Sprite* picture(const char* name) const;
    void moveBanner(float designY, float seconds, bool in);

    // --- Leaving
    // Once it has run: no longer the running scene, or a change away from it is pending.
    bool sceneChangeAsked();
    // Cancels this stage's pending timers and voice and stops taking input (once).
    void stopAsLeaving();
    bool stillInCharge();
    void speakLater(float delay, const char* line, float seconds);

    // --- State
    int tool_step = 0;
    bool drag_sound_ready = true;
    bool eye_snapshot_taken = false;
    int marker_count = 0;
    float progress_value = 0;
    tarnel::Vec2 touch_point;
    tarnel::Vec2 body_point;
    tarnel::Vec2 stroke_from{-100, -100};
    tarnel::Vec2 stroke_to{-100, -100};
    bool leaving_ = false;
    bool wasRunning_ = false;
    FollowedFinger finger_;
    MakeUpCoverage coverage_;

    // --- Nodes (owned by the tree; these are plain references)
    tarnel::RenderTexture* snapshot = nullptr;
    std::array<tarnel::Sprite*, MakeUpCoverage::kMaxMarkers> markers{};
    tarnel::Sprite* background_ = nullptr;
    tarnel::Sprite* curtain_ = nullptr;
    tarnel::Sprite* body_ = nullptr;
    tarnel::Sprite* hintOverlay_ = nullptr;
    tarnel::Sprite* toolOverlay_ = nullptr;
    tarnel::Sprite* tray_ = nullptr;
    std::array<tarnel::Sprite*, 2> eyeWhites_{};   // left, right
    tarnel::Sprite* eyeballLeft_ = nullptr;
    tarnel::Sprite* eyeballRight_ = nullptr;
    std::map<std::string, tarnel::Sprite*> pictures_;
    std::array<tarnel::Sprite*, makeup_layout::kTrayToolCount> trayTools_{};
    std::array<tarnel::Sprite*, makeup_layout::kStepCount> inHand_{};
    std::array<tarnel::Sprite*, makeup_layout::kStepCount> stamps_{};
    // The stroke's stamps, drawn into the snapshot in one pass (never on screen).
    tarnel::RefPtr<MakeUpStrokeBrush> strokeBrush_;
    tarnel::Sprite* banner_ = nullptr;
    tarnel::Label* percentLabel_ = nullptr;
    tarnel::ProgressTimer* progressBar_ = nullptr;
    tarnel::MenuItemImage* nextItem_ = nullptr;
    tarnel::MenuItemImage* prevItem_ = nullptr;
    tarnel::Menu* nextMenu_ = nullptr;
    tarnel::Menu* prevMenu_ = nullptr;
};
