// The face-spa stage: the princess with her dirty face, five paged tool panels along the
// bottom and fourteen jobs (two masks with their rinses and towels, plucker, pimples, nose
// strip, cucumber slices, the page-4 and page-5 towels, steam). Each tool is carried: a
// touch-down menu item picks it, the layer's own touch handlers drag its in-hand picture
// and measure the work with invisible probes and box tests.
//
//   director.replaceScene(IrisTransition::create(0.5f, SpaView::scene()));
//
// The class is split by tool family: SpaView.cpp (scene frame), SpaView_Pages.cpp,
// SpaView_Masks.cpp, SpaView_Drops.cpp, SpaView_FaceTools.cpp, SpaView_Cucumber.cpp,
// SpaView_Steam.cpp, SpaView_Voice.cpp; the design points are in SpaLayout.h.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "FollowedFinger.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/core/Touch.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class MenuItemImage;
class Node;
class ParticleSystem;
class Ref;
class RenderTexture;
class Scene;
class Sprite;
}  // namespace tarnel
class MenuTouchDown2;

// The jobs that complete the spa phase.
enum class SpaJob : uint8_t {
    BlueMask, PinkMask, Rinse1, Rinse2, Towel1, Towel2, Towel4, Towel5,
    Pimples, Brows, NoseStrip, CucumbersOn, CucumbersBack, Steam,
};
inline constexpr int kSpaJobCount = 14;

// Tool tags: the panel items carry them; 500 and 600 are the applied and pulled nose strip.
namespace spa_tool {
inline constexpr int kNone = 0;
inline constexpr int kBlueMask = 1;
inline constexpr int kTowel1 = 2;
inline constexpr int kShower1 = 3;
inline constexpr int kPinkMask = 4;
inline constexpr int kTowel2 = 5;
inline constexpr int kShower2 = 6;
inline constexpr int kPlucker = 7;
inline constexpr int kPimpleRemover = 8;
inline constexpr int kNoseStrip = 9;
inline constexpr int kCucumberLeft = 13;
inline constexpr int kTowel4 = 14;
inline constexpr int kShower4 = 15;
inline constexpr int kSteam = 16;
inline constexpr int kTowel5 = 17;
inline constexpr int kCucumberRight = 18;
inline constexpr int kStripApplied = 500;
inline constexpr int kStripPulling = 600;
}  // namespace spa_tool

class SpaView : public tarnel::Layer {
public:
    static constexpr int kPageCount = 5;
    static constexpr int kDotCount = 96;
    static constexpr int kDropCount = 17;
    static constexpr int kHairsPerBrow = 8;
    static constexpr int kPimpleCount = 7;
    static constexpr int kDotsToFinish = 95;
    static constexpr int kRevealWidth = 768;
    static constexpr int kRevealHeight = 1024;
    static constexpr uint8_t kDimmedTowel = 150;
    static constexpr uint8_t kRestingTowel = 155;
    static constexpr uint8_t kDimmedPageButton = 100;

    static tarnel::Scene* scene();
    static SpaView* create();
    bool init() override;

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;
    // A finger the system takes away (the app going to the background) ends like a lift.
    void onTouchesCancelled(const std::vector<tarnel::Touch*>& touches) override;
    void onBackPressed() override;

    // --- Scene frame
    void Button_Action(tarnel::Ref* sender);
    void Prev_Menu();
    void Next_Menu();
    void resetTools();
    void mainsound(float dt = 0);
    void audioSound(float dt = 0);
    void soundReset(float dt = 0);
    void stopSound(float dt = 0);
    void eyeOpen();
    void eyeClose();
    void waterAnim(float dt = 0);
    void tool_finish_prtcl(float dt = 0);
    // --- Masks, rinsing and drops
    void reset();
    void drawTexture();
    void checkShower(float dt = 0);
    void checkShower2(float dt = 0);
    void displayDrops();
    // --- Cucumbers and steam
    void displaySteamDrops(float dt = 0);
    void showCucumberOnPannel(float dt = 0);

    // --- Read-only views for tests, benchmarks and the share capture
    bool isJobDone(SpaJob job) const { return jobs_[static_cast<size_t>(job)]; }
    int doneJobCount() const;
    bool isPhasePending() const { return phasePending_; }
    int getSelectedTool() const { return selectedTool_; }
    int getPage() const { return whichPage_; }
    int getCoveredDots() const { return dotCounter_; }
    tarnel::Vec2 getStrokeStart() const { return strokePrevious_; }
    int getWipedDrops() const { return dropsWiped_; }
    tarnel::RenderTexture* getRevealTexture() const { return reveal_; }
    tarnel::Sprite* getBlueMask() const { return blueMask_; }
    tarnel::Sprite* getPinkMask() const { return pinkMask_; }
    tarnel::Sprite* getDirt(int page) const { return page == 0 ? dirt1_ : dirt2_; }
    tarnel::Sprite* getNoseDirt() const { return noseDirt_; }
    tarnel::Sprite* getNoseStrip() const { return strip_; }
    tarnel::Sprite* getClosedEyes() const { return closedEyes_; }
    tarnel::Sprite* getFaceSlice(int eye) const { return faceSlices_[eye]; }
    tarnel::Sprite* getEyeMarker(int eye) const { return eyeMarkers_[eye]; }
    tarnel::Sprite* getDrop(int i) const { return drops_[i]; }
    tarnel::Sprite* getDot(int i) const { return dots_[i]; }
    tarnel::Sprite* getHair(int brow, int i) const { return hairs_[brow][i]; }
    tarnel::Sprite* getPimple(int i) const { return pimples_[i]; }
    tarnel::Node* getFaceLayer() const { return faceLayer_; }
    tarnel::Node* getPageLayer(int page) const { return pages_[page]; }
    MenuTouchDown2* getPrevButton() const { return prevMenu_; }
    MenuTouchDown2* getNextButton() const { return nextMenu_; }
    // The touch-down menu holding the item with this tool tag (the plate menu for both slices).
    MenuTouchDown2* menuForTool(int tag) const;
    tarnel::MenuItemImage* itemForTool(int tag) const;
    // A box of a face-layer child in this layer's space.
    tarnel::Rect faceBox(const tarnel::Node* child) const;

private:
    enum class Family : uint8_t { Mask, Shower, Towel, Plucker, Remover, Strip, Cucumber, Steam };
    struct ToolButton {
        int tag = 0;
        int page = 0;
        tarnel::MenuItemImage* item = nullptr;
        MenuTouchDown2* menu = nullptr;
    };

    // --- Building (SpaView_Pages.cpp and the family files)
    void buildScenery();
    void buildPages();
    void addToolButton(int page, MenuTouchDown2* menu, std::initializer_list<std::pair<tarnel::MenuItemImage*, int>> items);
    tarnel::MenuItemImage* makeItem(const char* picture, int tag, tarnel::Vec2 at, float scaleX, float scaleY);
    void buildFace();
    void buildEyes();
    void buildMaskTools();
    void buildDrops();
    void buildFaceTools();
    void buildCucumbers();
    void buildSteam();
    void buildPageButtons();
    void showPage(int page, bool forward);

    // --- Touch branches
    void moveBrush(bool pink);
    void moveShower(bool pink);
    void moveTowel(int tag);
    void movePlucker();
    void movePimpleRemover();
    void moveNoseStrip();
    void pullNoseStrip();
    void moveCucumber(int tag);
    void movePage4Shower();
    void moveSteam();
    void endTool(int tag);
    void endFaceTool(int tag);
    void endPage4Shower();
    void endSteam();
    void completeMask(bool pink);
    void completeTowel(int tag);
    void pluckHair(int brow, int i);
    void popPimple(int i);
    void completeNoseStrip();
    void testPhaseCompletion();

    // --- Shared steps
    bool playThroughGate(const char* file, unsigned& id);
    void stopToolSound(unsigned& id);
    void stampStroke(tarnel::Vec2 to);
    void restoreDots();
    void cancelDrops();
    // Drops up with the fading drip; oddDelay: odd drops appear 1 s later.
    void raiseFadingDrops(bool oddDelay);
    bool dropsVisible() const;
    // One step of a rinse on page 0 or 1; returns true when the rinse finished.
    bool maskFadeStep(int page);
    bool dirtFadeStep(int page);
    void finishRinse(int page, bool fromDirt);
    void rewardRinse(int page);
    void putShowerBack(int showerIndex);
    void parkShowerWater();
    void putTowelBack(int tag);
    void putCucumberBack();
    void takeSlicesOff();
    void cancelPageTimers();
    // Drops a compliment and tool burst that are scheduled but not yet given.
    void cancelPendingReward();
    bool faceSliceShowing() const;
    void eyesForSlices();
    void placeSlice(int eye, int tag);
    void parkSteam();
    void setJob(SpaJob job) { jobs_[static_cast<size_t>(job)] = true; }
    void playVoice(int voice);
    tarnel::Sprite* addSprite(tarnel::Node* parent, const char* picture, tarnel::Vec2 designAt, int z);
    tarnel::Sprite* makeMarker(tarnel::Vec2 designAt, float low, float high, int z);
    const ToolButton* buttonFor(int tag) const;
    // A tool picked from the panel and not yet put back (the strip on the nose is not carried).
    bool carryingTool() const {
        return selectedTool_ != spa_tool::kNone && selectedTool_ != spa_tool::kStripApplied &&
               selectedTool_ != spa_tool::kStripPulling;
    }
    // False for an item of a page that is off screen or still sliding in.
    bool toolsTouchable(const tarnel::Node* item) const;
    bool towelUsable(int tag) const;
    static int towelIndex(int tag);
    void setTowelOpacity(int tag, uint8_t opacity);
    tarnel::Rect probeBox() const;

    // --- Input
    tarnel::Vec2 touch_;
    bool showerGrabbedOnPage4_ = false;
    // The one finger the stage follows; a tool picked by another finger hands the stage to it.
    FollowedFinger finger_;
    bool toolPickedByThisTouch_ = false;
    // --- Tools
    int selectedTool_ = spa_tool::kNone;
    int whichPage_ = 0;
    int pageNumber_ = 1;
    std::vector<ToolButton> buttons_;
    // --- Sound
    int effectGate_ = 0;
    int voiceToPlay_ = 0;
    unsigned currentVoiceId_ = 0;
    unsigned brushSoundId_ = 0;
    unsigned showerSoundId_ = 0;
    unsigned towelSoundId_ = 0;
    unsigned steamSoundId_ = 0;
    // --- Progress
    std::array<bool, kSpaJobCount> jobs_{};
    bool phasePending_ = true;
    bool blueRewarded_ = false;
    bool pinkRewarded_ = false;
    std::array<bool, 2> rinseRewarded_{};
    std::array<bool, 4> towelRewarded_{};   // pages 1, 2, 4, 5
    bool pimplesRewarded_ = false;
    bool pluckerGuard_ = true;
    bool stripDone_ = false;
    bool stripOnNose_ = false;              // applied and not yet pulled off
    bool steamRewarded_ = false;
    std::array<bool, 2> maskOnFace_{};      // blue, pink
    int dotCounter_ = 0;
    int waterFrame_ = 1;
    // --- Scenery and character (children of this layer or of the face layer)
    tarnel::Sprite* background_ = nullptr;
    tarnel::Sprite* panel_ = nullptr;
    tarnel::Sprite* chair_ = nullptr;
    tarnel::Layer* faceLayer_ = nullptr;
    tarnel::Sprite* blueMask_ = nullptr;
    tarnel::Sprite* pinkMask_ = nullptr;
    tarnel::Sprite* faceZone_ = nullptr;
    tarnel::Sprite* headTowel_ = nullptr;
    tarnel::Sprite* dirt1_ = nullptr;
    tarnel::Sprite* dirt2_ = nullptr;
    tarnel::Sprite* noseDirt_ = nullptr;
    tarnel::Sprite* closedEyes_ = nullptr;
    std::array<tarnel::Sprite*, 2> lashes_{};
    std::array<tarnel::Sprite*, 2> brows_{};
    // --- Pages
    std::array<tarnel::Layer*, kPageCount> pages_{};
    tarnel::MenuItemImage* prevItem_ = nullptr;
    tarnel::MenuItemImage* nextItem_ = nullptr;
    MenuTouchDown2* prevMenu_ = nullptr;
    MenuTouchDown2* nextMenu_ = nullptr;
    // --- Masks
    std::array<tarnel::Sprite*, 2> inHandBrush_{};
    tarnel::Sprite* probe_ = nullptr;
    std::array<tarnel::Sprite*, kDotCount> dots_{};
    tarnel::RenderTexture* reveal_ = nullptr;
    tarnel::Sprite* eraser_ = nullptr;
    tarnel::Vec2 strokePrevious_;
    // --- Showers, drops, towels
    std::array<tarnel::Sprite*, 4> inHandShower_{};
    std::array<tarnel::Sprite*, 3> showerWater_{};
    tarnel::ParticleSystem* showerParticles_ = nullptr;
    std::array<tarnel::Sprite*, kDropCount> drops_{};
    bool dropsShown_ = false;
    int dropsWiped_ = 0;
    std::array<tarnel::Sprite*, 4> inHandTowel_{};
    tarnel::Sprite* wipeProbe_ = nullptr;
    // --- Plucker, remover, strip
    tarnel::Sprite* plucker_ = nullptr;
    std::array<std::array<tarnel::Sprite*, kHairsPerBrow>, 2> hairs_{};   // left, right
    std::array<std::array<bool, kHairsPerBrow>, 2> plucked_{};
    std::array<tarnel::Sprite*, 2> browTargets_{};
    std::array<tarnel::Sprite*, 2> browMarkers_{};
    tarnel::Sprite* remover_ = nullptr;
    tarnel::Sprite* removerProbe_ = nullptr;
    std::array<tarnel::Sprite*, kPimpleCount> pimples_{};
    std::array<tarnel::Sprite*, kPimpleCount> pimpleMarkers_{};
    int pimplesPopped_ = 0;
    tarnel::ParticleSystem* popBurst_ = nullptr;
    tarnel::ParticleSystem* toolBurst_ = nullptr;
    tarnel::Sprite* strip_ = nullptr;
    tarnel::Sprite* noseMarker_ = nullptr;
    // --- Cucumbers and steam
    tarnel::Sprite* inHandSlice_ = nullptr;
    std::array<tarnel::Sprite*, 2> faceSlices_{};    // left eye, right eye
    std::array<tarnel::Sprite*, 2> eyeMarkers_{};
    int slicesPlaced_ = 0;
    std::array<bool, 2> sparkleGiven_{};
    std::array<bool, 2> sliceLeaving_{};
    tarnel::Sprite* steamMachine_ = nullptr;
    tarnel::ParticleSystem* steam_ = nullptr;
};
