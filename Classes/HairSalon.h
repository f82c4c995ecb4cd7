// The hair salon: free play on a princess whose hair is 212 strand sprites on a hairline,
// treated with thirteen tools from a six-page panel at the bottom (shampoo, towel, shower,
// hair oil, comb, dryer, scissors, trimmer, razor, straightener, curler, soft curler and a
// colour spray with twelve bottles). Nothing completes; the child leaves through the setting
// panel or the Back key.
//
//   director.replaceScene(IrisTransition::create(0.5f, HairSalon::scene()));
//
// The strands' state and the tools' rules live in salon_hair::HairModel; this layer turns touches
// into rule calls and copies what changed onto the sprites. Split by tool family:
// HairSalon.cpp (scene frame, touches, hints), HairSalon_Panel.cpp (pages, icons, bottles),
// HairSalon_Washing.cpp, HairSalon_Styling.cpp, HairSalon_Cutting.cpp; design data in
// HairSalonLayout.h; the strands' shared picture in HairSalonAtlas.h.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "FollowedFinger.h"
#include "HairModel.h"
#include "HairSalonAtlas.h"
#include "HairSalonLayout.h"
#include "StageExit.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/core/Touch.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Action;
class Node;
class ParticleSystem;
class Scene;
class Sprite;
class SpriteBatchNode;
}  // namespace tarnel
class SettingPanel;

class HairSalon : public tarnel::Layer, public StageExit::Leaving {
public:
    static constexpr int kFirstBubbleTag = 5000;
    static constexpr int kFirstDropTag = 2000;
    static constexpr int kBatchCapacity = 500;
    static constexpr int kFrontZ = 2;
    static constexpr int kBackZ = 0;
    static constexpr int kPanelZ = 1010;
    static constexpr int kHintZ = 1011;
    static constexpr int kSettingZ = 1200;
    static constexpr int kDropBatchZ = 1002;
    static constexpr int kBubbleBatchZ = 1003;
    static constexpr int kProbeZ = -1000;
    static constexpr float kThrottle = 10;
    static constexpr float kHintSeconds = 6;

    HairSalon();
    static tarnel::Scene* scene();
    static HairSalon* create();
    bool init() override;
    ~HairSalon() override;
    void onExit() override;
    void onEnterTransitionDidFinish() override;

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<tarnel::Touch*>& touches) override;
    void onBackPressed() override;
    void stageLeaves() override;

    // --- Scene frame
    void keyEnabled(float dt = 0);
    void ResetAllFlag();
    void SetDefaultHait();
    void SetPreviousRotation();
    void ShowHint(float dt = 0);
    void ParticleOnHint();
    void RemoveChildSeq(tarnel::Node* node);
    void RemoveChildBubble(tarnel::Node* node);
    void RemoveChildDrop(tarnel::Node* node);
    // --- Washing and oil
    void Shampoo_Method(tarnel::Vec2 p);
    void Towel_Method(tarnel::Vec2 p);
    void Shower_Method(tarnel::Vec2 p);
    void HairOilMethod(tarnel::Vec2 p);
    // --- Styling and colour
    void CombMethod(tarnel::Vec2 p);
    void BlowerMethod(tarnel::Vec2 p);
    void StraightMethod(tarnel::Vec2 p);
    void CurlMethod(tarnel::Vec2 p);
    void SoftCurlMethod(tarnel::Vec2 p);
    void ColorMethod(tarnel::Vec2 p);
    // --- Cutting
    void SccisorMethod(tarnel::Vec2 p);
    void TrimmerMethod(tarnel::Vec2 p);
    void RazorMethod(tarnel::Vec2 p);
    void ParticleGenerator(const salon_hair::Piece& piece, tarnel::Vec2 p);
    // One frame of the dryer's flutter: each fluttering strand shows the frame its own clock is at.
    void flutterStep(float dt);

    // Copies the strands changed outside a move (modelForTests()) onto their sprites.
    void refreshStrands() { syncStrands(); }

    // --- Read-only views for tests and benchmarks
    const salon_hair::HairModel& model() const { return model_; }
    salon_hair::HairModel& modelForTests() { return model_; }
    tarnel::Sprite* getStrand(int i) const { return strands_[static_cast<size_t>(i)]; }
    const HairSalonAtlas& atlas() const { return atlas_; }
    bool isFluttering(int i) const { return fluttering_ && flutterPeriod_[static_cast<size_t>(i)] > 0; }
    int getPage() const { return tool_page; }
    // 1..13 (salon_layout::tool), 0 for none.
    int getSelectedTool() const;
    bool isWorking() const { return working; }
    bool isHintAllowed() const { return hint_allowed; }
    bool isSoundPending() const { return sound_pending; }
    tarnel::Color3B getPaintColour() const { return paint_colour; }
    tarnel::Vec2 getDragStart() const { return drag_start; }
    tarnel::Vec2 getLastPoint() const { return last_point; }
    tarnel::Sprite* getIcon(int tool) const { return icons_[static_cast<size_t>(tool - 1)]; }
    tarnel::Sprite* getBottle(int n) const { return bottleColour_[static_cast<size_t>(n - 1)]; }
    tarnel::Sprite* getBottleGlass(int n) const { return bottleGlass_[static_cast<size_t>(n - 1)]; }
    tarnel::Sprite* getNextButton() const { return nextButton_; }
    tarnel::Sprite* getPrevButton() const { return prevButton_; }
    tarnel::Sprite* getHintHand() const { return hintHand_; }
    tarnel::Sprite* getProbe() const { return probe_; }
    tarnel::Sprite* getShampooHand() const { return shampooHand_; }
    tarnel::Sprite* getTowel() const { return towel_; }
    tarnel::Sprite* getShowerHead() const { return showerHead_; }
    tarnel::ParticleSystem* getDryerParticles() const { return dryerParticles_; }
    tarnel::SpriteBatchNode* getBubbleBatch() const { return bubbles_; }
    tarnel::SpriteBatchNode* getDropBatch() const { return drops_; }
    SettingPanel* getSettingPanel() const { return setting_; }
    int getBubbleTag() const { return bubble_tag; }
    int getDropTag() const { return drop_tag; }
    // Hint sparkles still in the layer.
    int hintSparkleCount() const;
    // Where a strand's root is, in layer points.
    tarnel::Vec2 rootOf(int i) const { return model_.strand(i).root; }

private:
    // --- Building (HairSalon_Panel.cpp)
    void buildScenery();
    void buildCharacter();
    void buildPanel();
    void buildTools();
    void buildStrands();
    tarnel::Sprite* addSprite(const char* picture, tarnel::Vec2 designAt, int z, float scaleX, float scaleY);

    // --- Panel (HairSalon_Panel.cpp)
    bool tryNextPage(tarnel::Vec2 p);
    bool tryPrevPage(tarnel::Vec2 p);
    bool tryIcons(tarnel::Vec2 p);
    bool tryBottles(tarnel::Vec2 p);
    bool panelTapAllowed(const tarnel::Sprite* button, tarnel::Vec2 p) const;
    void changePage(int page);
    void showPageItems(int page, bool shown);
    void selectTool(int tool);
    void selectBottle(int n);
    void bounce(tarnel::Sprite* sprite);
    static tarnel::Action* pressAnimation();
    void clearWater();
    tarnel::Vec2 iconHome(int tool) const;
    tarnel::Vec2 bottleHome(int n) const;

    // --- Touch flow
    void runTool(tarnel::Vec2 p);
    void startToolSound();
    void release();
    void parkTools();
    // Moves a tool's particles to `p`, emitting again if they were parked.
    static void emitAt(tarnel::ParticleSystem* system, tarnel::Vec2 p);
    void hideHintHand();
    void startFlutter();
    void stopFlutter();
    // Copies the model's changed strands onto their sprites.
    void syncStrands();
    bool leaving() const;
    void leave();
    static const char* toolSound(int tool);
    tarnel::Rect probeBoxAt(tarnel::Vec2 p, float scale) const;

    // --- Water (HairSalon_Washing.cpp)
    void makeBubble(tarnel::Vec2 p);
    void makeDrop(int strand);

    // --- State, named as the salon's rules name them
    tarnel::Vec2 drag_start;
    tarnel::Vec2 last_point;
    int tool_page = 1;
    std::array<bool, salon_layout::tool::kCount> active_{};   // index tool - 1
    bool working = false;
    bool sound_pending = true;
    bool hint_allowed = true;
    bool keyOn_ = false;
    bool leaving_ = false;
    bool arrived_ = false;
    bool touchDown_ = false;
    // The one finger the salon follows while a tool works on the hair.
    FollowedFinger finger_;
    tarnel::Color3B paint_colour = salon_hair::kHairColour;
    int bubble_tag = kFirstBubbleTag;
    int drop_tag = kFirstDropTag;
    unsigned toolSoundId_ = 0;

    salon_hair::HairModel model_;
    HairSalonAtlas atlas_;
    bool fluttering_ = false;
    std::array<float, salon_hair::kStrandCount> flutterPeriod_{};   // 0: not fluttering
    std::array<float, salon_hair::kStrandCount> flutterClock_{};
    std::array<uint8_t, salon_hair::kStrandCount> flutterFrame_{};
    std::vector<salon_hair::Piece> pieces_;   // reused between moves

    // --- Nodes (children of this layer, owned by the tree)
    SettingPanel* setting_ = nullptr;
    tarnel::Sprite* background_ = nullptr;
    tarnel::Sprite* panel_ = nullptr;
    tarnel::Sprite* closedEyes_ = nullptr;
    tarnel::Sprite* lashes_ = nullptr;
    tarnel::SpriteBatchNode* drops_ = nullptr;
    tarnel::SpriteBatchNode* bubbles_ = nullptr;
    tarnel::Sprite* nextButton_ = nullptr;
    tarnel::Sprite* prevButton_ = nullptr;
    std::array<tarnel::Sprite*, 12> icons_{};
    std::array<tarnel::Sprite*, salon_layout::kBottleCount> bottleColour_{};
    std::array<tarnel::Sprite*, salon_layout::kBottleCount> bottleGlass_{};
    tarnel::Sprite* hintHand_ = nullptr;
    tarnel::Sprite* probe_ = nullptr;
    tarnel::Sprite* shampooHand_ = nullptr;
    tarnel::Sprite* towel_ = nullptr;
    tarnel::Sprite* showerHead_ = nullptr;
    tarnel::ParticleSystem* showerParticles_ = nullptr;
    tarnel::ParticleSystem* dryerParticles_ = nullptr;
    tarnel::ParticleSystem* oilParticles_ = nullptr;
    std::array<tarnel::Sprite*, salon_hair::kStrandCount> strands_{};
};
