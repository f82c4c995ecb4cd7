// The dress-up stage, the last of the chain: the princess as the earlier stages left her, a
// category panel on the left, a strip on the right paging three thumbnails at a time through
// the dresses, hair styles and necklaces, and a done button that turns the stage into a
// finished picture the child can share.
//
//   director.replaceScene(IrisTransition::create(0.5f, p4_DressUp_View::scene()));
//
// The class is split by job: p4_DressUp_View.cpp (creation, Back, greeting, eyes),
// p4_DressUp_View_Character.cpp (the princess from the look globals),
// p4_DressUp_View_Catalogues.cpp (opening and paging), p4_DressUp_View_Choose.cpp (putting
// items on and off, compliments) and p4_DressUp_View_Finish.cpp (finish, share, leaving).
// The catalogue rules are plain data in DressUpCatalogue.h, the pictures in DressUpLooks.h.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "DressUpCatalogue.h"
#include "StageExit.h"
#include "tarnel/base/Geometry.h"
#include "tarnel/scene/Layer.h"

namespace tarnel {
class Menu;
class MenuItemImage;
class Node;
class ParticleSystem;
class Ref;
class Scene;
class Sprite;
}  // namespace tarnel

class p4_DressUp_View : public tarnel::Layer, public StageExit::Leaving {
public:
    static tarnel::Scene* scene();
    static p4_DressUp_View* create();
    bool init() override;
    ~p4_DressUp_View() override;
    void onExit() override;

    void onTouchesBegan(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesMoved(const std::vector<tarnel::Touch*>& touches) override;
    void onTouchesEnded(const std::vector<tarnel::Touch*>& touches) override;
    void onBackPressed() override;
    void stageLeaves() override;

    // --- Buttons and timers
    // Category buttons (tags 1-3), strip arrows (100, 101) and the previous button (4).
    void mainaction(tarnel::Ref* sender);
    void touch_enable(float dt = 0);
    void mainSound(float dt = 0);
    void select_dress(tarnel::Ref* sender);
    void select_hair(tarnel::Ref* sender);
    void select_neckless(tarnel::Ref* sender);
    void random_vocal(float dt = 0);
    void Share();
    void Menu();

    // Tags of the buttons mainaction dispatches on.
    static constexpr int kDressTab = 1;
    static constexpr int kHairTab = 2;
    static constexpr int kNecklaceTab = 3;
    static constexpr int kPrevTag = 4;
    static constexpr int kNextPageTag = 100;
    static constexpr int kPreviousPageTag = 101;
    static constexpr uint8_t kDimmedArrow = 100;
    static constexpr int kParticleZ = 200;
    static constexpr int kSettingZ = 1000;
    static constexpr const char* kSharedPicture = "Image_Save.png";

    // --- Read-only views for tests
    enum class Part {
        BackHair, Body, LeftEyeWhite, RightEyeWhite, LeftEyeBall, RightEyeBall, Face, Blush, FrontHair,
        EyeBrows, EyeShadow, Lashes, ClosedEyes, Dress, Necklace, Lips,
    };
    static constexpr int kPartCount = 16;
    tarnel::Sprite* getPart(Part part) const { return parts_[static_cast<size_t>(part)]; }
    tarnel::Sprite* getDoneButton() const { return done_button; }
    tarnel::Node* getStrip(DressUpCatalogue catalogue) const { return strips_[index(catalogue)]; }
    tarnel::MenuItemImage* getThumb(DressUpCatalogue catalogue, int n) const { return thumbs_[index(catalogue)][n].item; }
    tarnel::Menu* getThumbMenu(DressUpCatalogue catalogue, int n) const { return thumbs_[index(catalogue)][n].menu; }
    tarnel::MenuItemImage* getCategoryItem(int tab) const { return category_item[tab - 1]; }
    tarnel::Menu* getCategoryMenu(int tab) const { return categoryMenus_[tab - 1]; }
    tarnel::MenuItemImage* getUpArrow() const { return up_arrow; }
    tarnel::MenuItemImage* getDownArrow() const { return down_arrow; }
    tarnel::Menu* getUpArrowMenu() const { return upArrowMenu_; }
    tarnel::Menu* getDownArrowMenu() const { return downArrowMenu_; }
    tarnel::Layer* getCategoryPanel() const { return category_panel; }
    tarnel::Layer* getRightPanel() const { return right_panel; }
    tarnel::Layer* getArrowLayer() const { return arrow_layer; }
    tarnel::Sprite* getRightPanelPicture() const { return rightPanelBack_; }
    tarnel::MenuItemImage* getMenuButton() const { return menu_button; }
    tarnel::MenuItemImage* getShareButton() const { return share_button; }
    tarnel::MenuItemImage* getPrevButton() const { return prev_button; }
    tarnel::Menu* getMenuButtonMenu() const { return menuButtonMenu_; }
    tarnel::Menu* getShareButtonMenu() const { return shareButtonMenu_; }
    tarnel::Menu* getPrevButtonMenu() const { return prevButtonMenu_; }
    // The completion backdrop: the veil, "Particuls1.png", then the five "Particuls%d.png".
    const std::vector<tarnel::Sprite*>& getBackdrop() const { return backdrop_; }
    tarnel::ParticleSystem* getSparkles() const { return sparkles_; }
    int getPageStart() const { return page_start; }
    DressUpCatalogue openCatalogue() const;
    bool isChosen(DressUpCatalogue catalogue) const;
    bool isFinished() const { return finished_; }
    bool isLeaving() const { return leaving_; }
    tarnel::Vec2 getEyeHome(bool left) const { return left ? left_eye_home : right_eye_home; }
    // Where slot 0 (above) .. 4 (below) of the strip stands, in points.
    tarnel::Vec2 getThumbSlot(ThumbSlot slot) const { return thumb_slot[static_cast<size_t>(slot)]; }

private:
    struct Thumb {
        tarnel::MenuItemImage* item = nullptr;
        tarnel::Menu* menu = nullptr;
    };
    static constexpr int kMaxThumbs = 28;
    using Strip = std::array<Thumb, kMaxThumbs + 1>;   // indexed by thumbnail number, 1-based

    static size_t index(DressUpCatalogue catalogue) { return static_cast<size_t>(catalogue); }

    // --- Building (p4_DressUp_View.cpp, p4_DressUp_View_Character.cpp)
    void buildScenery();
    void buildEndButtons();
    void buildCharacter();
    void refitCharacter();
    void buildRightSide();
    void buildCategoryPanel();
    void buildStrips();
    void buildStrip(DressUpCatalogue catalogue, tarnel::Vec2 at, int menuZ);
    tarnel::Sprite* addPart(Part part, const std::string& picture, tarnel::Vec2 designAt, int z);
    tarnel::MenuItemImage* addButton(tarnel::Node* parent, const char* picture, int tag, int z,
                                     tarnel::Menu*& menu, void (p4_DressUp_View::*action)(tarnel::Ref*));

    // --- Catalogues (p4_DressUp_View_Catalogues.cpp)
    void openCatalogue(DressUpCatalogue catalogue);
    void turnPage(bool forward);
    void showFirstPage(DressUpCatalogue catalogue);
    void setStripTouch(DressUpCatalogue catalogue, bool enabled);
    void startCategoryPulse(tarnel::MenuItemImage* item);

    // --- Choosing (p4_DressUp_View_Choose.cpp)
    // Steps shared by the three thumbnail actions; true when the tap was handled (not busy).
    bool beginChoice(DressUpCatalogue catalogue, int n, bool& putOn);
    void putDressOn(int n);
    void takeDressOff();
    void wearHairStyle(int style);
    void putNecklaceOn(int n);
    void takeNecklaceOff();
    void inviteToFinish();
    void playVoice(const char* file);

    // --- Finish and leaving (p4_DressUp_View_Finish.cpp)
    void finish();
    void previousStage();
    // Asks for the scene change once: no more Back, touches or timers of this stage after it.
    void leaveFor(const std::function<tarnel::Scene*()>& incoming);

    void eyesHome();

    // --- Scene state
    tarnel::Vec2 touch_point;
    tarnel::Vec2 left_eye_home;
    tarnel::Vec2 right_eye_home;
    float eye_follow = 0;
    bool dress_chosen = false;
    bool hair_chosen = false;
    bool necklace_chosen = false;
    std::array<WornToggle, kDressUpCatalogues> toggles_{};
    int page_start = 1;
    int dress_tab = 1;
    int hair_tab = 0;
    int necklace_tab = 0;
    std::array<tarnel::Vec2, 5> thumb_slot{};
    std::array<CataloguePaging, kDressUpCatalogues> paging_{CataloguePaging(DressUpCatalogue::Dress),
                                                            CataloguePaging(DressUpCatalogue::Hair),
                                                            CataloguePaging(DressUpCatalogue::Necklace)};
    bool finished_ = false;
    bool leaving_ = false;
    unsigned voiceId_ = 0;

    // --- Nodes (children of this layer or of its panel layers)
    std::array<tarnel::Sprite*, kPartCount> parts_{};
    std::vector<tarnel::Sprite*> backdrop_;
    tarnel::ParticleSystem* sparkles_ = nullptr;
    tarnel::Sprite* done_button = nullptr;
    tarnel::Layer* category_panel = nullptr;
    std::array<tarnel::Sprite*, 2> leftPanelPictures_{};
    std::array<tarnel::MenuItemImage*, 3> category_item{};
    std::array<tarnel::Menu*, 3> categoryMenus_{};
    tarnel::Layer* right_panel = nullptr;
    tarnel::Sprite* rightPanelBack_ = nullptr;
    tarnel::Sprite* rightPanelFront_ = nullptr;
    tarnel::Layer* arrow_layer = nullptr;
    tarnel::MenuItemImage* up_arrow = nullptr;
    tarnel::MenuItemImage* down_arrow = nullptr;
    tarnel::Menu* upArrowMenu_ = nullptr;
    tarnel::Menu* downArrowMenu_ = nullptr;
    std::array<tarnel::Layer*, kDressUpCatalogues> strips_{};
    std::array<Strip, kDressUpCatalogues> thumbs_{};
    tarnel::MenuItemImage* menu_button = nullptr;
    tarnel::MenuItemImage* share_button = nullptr;
    tarnel::MenuItemImage* prev_button = nullptr;
    tarnel::Menu* menuButtonMenu_ = nullptr;
    tarnel::Menu* shareButtonMenu_ = nullptr;
    tarnel::Menu* prevButtonMenu_ = nullptr;
};
