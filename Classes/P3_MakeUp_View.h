// The make-up styling stage: the princess's face in the middle, seven category buttons on two
// button pages along the bottom, and on the right the open category's thumbnail catalogue,
// paged up and down. A tap on a thumbnail puts its style on (a second tap takes it off) and
// stores it in the look globals the dress-up stage draws from; the eyes follow a finger over
// the face; once all seven categories were tried the setting panel's next arrow pulses.
//
//   director.replaceScene(IrisTransition::create(0.5f, P3_MakeUp_View::scene()));
//
// Split by job: P3_MakeUp_View.cpp (creation, timers, touches, leaving),
// P3_MakeUp_View_Catalogues.cpp (category buttons, catalogues, paging, button pages),
// P3_MakeUp_View_Styles.cpp (the princess and putting styles on and off). The category table
// is StylingCategories.h; a catalogue's paging is CataloguePager, a category's toggle StyleRecord.
#pragma once

#include <array>
#include <vector>

#include "CataloguePager.h"
#include "StageExit.h"
#include "StyleRecord.h"
#include "StylingCategories.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Menu;
class MenuItemImage;
class Ref;
class Scene;
class Sprite;
}  // namespace tarnel
class ParticleSetup;
class SettingPanel;

class P3_MakeUp_View : public tarnel::Layer, public StageExit::Leaving {
public:
    static constexpr int kRunningView = 4;
    static constexpr uint8_t kDimmed = 100;
    static constexpr uint8_t kFaintLook = 150;   // lashes and brows before any is chosen
    static constexpr float kEyeFollow = 0.012f;
    static constexpr float kCatalogueSideX = 850;  // design x; right of it is the catalogue side

    static tarnel::Scene* scene();
    static P3_MakeUp_View* create();
    bool init() override;
    ~P3_MakeUp_View() override;

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;
    void onBackPressed() override;
    void stageLeaves() override;
    void onExit() override;

    // --- Category buttons: open that category's catalogue
    void selectBlush();
    void selectEyeBall();
    void selectEyeShadow();
    void selectEyeBrow();
    void selectEyeLash();
    void selectHair();
    void selectLipstick();
    // --- Up and down buttons of each catalogue (the item's tag tells which)
    void blushAction(tarnel::Ref* item);
    void eyeBallAction(tarnel::Ref* item);
    void eyeShadowAction(tarnel::Ref* item);
    void eyeBrowAction(tarnel::Ref* item);
    void eyeLashAction(tarnel::Ref* item);
    void hairAction(tarnel::Ref* item);
    void lipsAction(tarnel::Ref* item);
    // --- The button-page arrows of the bottom bar
    void Previous();
    void Next();
    // --- Timers
    void mainSound(float dt = 0);
    void appreciation(float dt = 0);

    // --- Read-only views for tests and the share capture
    StyleCategory openCategory() const;
    int getPageStart() const;
    const StyleRecord& record(StyleCategory category) const { return entry(category).record; }
    const CataloguePager& pager(StyleCategory category) const { return entry(category).pager; }
    tarnel::Layer* getCatalogue(StyleCategory category) const { return entry(category).layer; }
    tarnel::Sprite* getThumbnail(StyleCategory category, int i) const;
    tarnel::MenuItemImage* getUpItem(StyleCategory category) const { return entry(category).up; }
    tarnel::MenuItemImage* getDownItem(StyleCategory category) const { return entry(category).down; }
    tarnel::MenuItemImage* getCategoryButton(StyleCategory category) const { return entry(category).button; }
    tarnel::Menu* getNextArrow() const { return nextMenu_; }
    tarnel::Menu* getPreviousArrow() const { return prevMenu_; }
    tarnel::Layer* getButtonPage(int page) const { return page == 1 ? buttonPage1_ : buttonPage2_; }
    tarnel::Layer* getCharacterLayer() const { return character_; }
    tarnel::Sprite* getBottomBar() const { return bottomBar_; }
    tarnel::Sprite* getLeftEyeball() const { return leftEye_; }
    tarnel::Sprite* getRightEyeball() const { return rightEye_; }
    tarnel::Sprite* getBrows() const { return brows_; }
    tarnel::Sprite* getLashes() const { return lashes_; }
    tarnel::Sprite* getShadow() const { return shadow_; }
    tarnel::Sprite* getLips() const { return lips_; }
    tarnel::Sprite* getBlush() const { return blush_; }
    tarnel::Sprite* getFrontHair() const { return frontHair_; }
    tarnel::Sprite* getBackHair() const { return backHair_; }
    tarnel::Vec2 getLeftEyeHome() const { return left_eye_home; }
    tarnel::Vec2 getRightEyeHome() const { return right_eye_home; }
    // The look a category had when the stage was created (blush, shadow, lips, lashes, brows).
    int entryLook(StyleCategory category) const;
    // Design-space slot of a strip: slot 0..P-1, or CataloguePager::kAbove / kBelow.
    tarnel::Vec2 slotPosition(StyleCategory category, int slot) const;

private:
    struct Catalogue {
        StyleCategory category = StyleCategory::EyeBall;
        tarnel::Layer* layer = nullptr;                // child of this layer
        std::vector<tarnel::Sprite*> thumbnails;       // children of the catalogue layer; [i - 1]
        tarnel::MenuItemImage* up = nullptr;
        tarnel::MenuItemImage* down = nullptr;
        tarnel::MenuItemImage* button = nullptr;       // the category button on its button page
        tarnel::Vec2 buttonScale;                      // the button's resting scale
        StyleRecord record;
        CataloguePager pager{1, 1};
    };
    Catalogue& entry(StyleCategory category) { return catalogues_[static_cast<size_t>(categoryIndex(category))]; }
    const Catalogue& entry(StyleCategory category) const {
        return catalogues_[static_cast<size_t>(categoryIndex(category))];
    }

    // --- Building (P3_MakeUp_View_Catalogues.cpp, P3_MakeUp_View_Styles.cpp)
    void buildScenery();
    void buildCharacter();
    void buildButtonPages();
    void buildCatalogue(StyleCategory category);
    tarnel::Sprite* addPart(const std::string& picture, tarnel::Vec2 designAt, int z);

    // --- Catalogues
    void openCatalogue(StyleCategory category);
    void pageCatalogue(StyleCategory category, tarnel::Ref* item);
    void applyMoves(Catalogue& catalogue, const std::vector<CataloguePager::Move>& moves, bool animated);
    void pulse(tarnel::MenuItemImage* button);

    // --- Styles (P3_MakeUp_View_Styles.cpp)
    // The open catalogue's thumbnail under the touch that responds and runs no action, or 0.
    int thumbnailUnderTouch(const Catalogue& catalogue) const;
    void chooseThumbnail(Catalogue& catalogue, int i);
    void putOn(StyleCategory category, int style);
    void takeOff(StyleCategory category);
    void showLook(StyleCategory category, int look);
    void wearHair(int style);
    tarnel::Sprite* sparkleSprite(StyleCategory category) const;

    // --- Leaving: Back asked for the change, or the scene went (the director stops the input
    // and a setting panel that asks cancels the stage's timers itself); the timers and the
    // voice end, once.
    void leave();
    bool allTried() const;
    bool insideWindow(tarnel::Vec2 location);

    // --- State
    std::array<Catalogue, kStyleCategoryCount> catalogues_;
    std::array<int, kStyleCategoryCount> entry_look_{};  // by category index; -1 where none applies
    tarnel::Vec2 left_eye_home;
    tarnel::Vec2 right_eye_home;
    tarnel::Vec2 touch_point;
    float stripX_ = 0;          // points: 933 rx + I5_Height at creation
    float shift_ = 0;           // I5_Height at creation, in points
    bool leaving_ = false;
    bool outsideLogged_ = false;  // one log line for touches outside the window
    unsigned voiceId_ = 0;
    // --- Widgets (children of this layer; also published in p3_setting / p3_particle)
    SettingPanel* setting_ = nullptr;
    ParticleSetup* particle_ = nullptr;
    // --- Nodes (children of this layer or its layers)
    tarnel::Sprite* bottomBar_ = nullptr;
    tarnel::Menu* nextMenu_ = nullptr;
    tarnel::Menu* prevMenu_ = nullptr;
    tarnel::Layer* character_ = nullptr;
    tarnel::Layer* buttonPage1_ = nullptr;
    tarnel::Layer* buttonPage2_ = nullptr;
    tarnel::Sprite* leftEye_ = nullptr;
    tarnel::Sprite* rightEye_ = nullptr;
    tarnel::Sprite* brows_ = nullptr;
    tarnel::Sprite* frontHair_ = nullptr;
    tarnel::Sprite* backHair_ = nullptr;
    tarnel::Sprite* lashes_ = nullptr;
    tarnel::Sprite* shadow_ = nullptr;
    tarnel::Sprite* lips_ = nullptr;
    tarnel::Sprite* blush_ = nullptr;
};
