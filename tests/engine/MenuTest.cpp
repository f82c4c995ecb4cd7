// Menu touch rules: what a menu claims, what it swallows, which item fires.
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/Touch.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Layer.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

using namespace tarnel;
using tarnel::test::EngineTest;

namespace {

using tarnel::test::whiteTexture;

// A 40 x 20 item with a distinct selected picture.
MenuItemSprite* makeItem(std::vector<std::string>& fired, const std::string& name) {
    // The callback keeps a reference to the list but a copy of the name: the list has to outlive
    // the item, while the name passed in may be a temporary.
    auto* item = MenuItemSprite::create(Sprite::createWithTexture(whiteTexture(40, 20)),
                                        Sprite::createWithTexture(whiteTexture(40, 20)),
                                        [&fired, name](Ref*) { fired.push_back(name); });
    item->setName(name);
    return item;
}

// Counts the touches that reach the layer under the menu.
class BackgroundLayer : public Layer {
public:
    static BackgroundLayer* create() {
        auto* layer = new BackgroundLayer();
        layer->init();
        // Hands the creation reference to the autorelease pool, so the layer lives on only if a
        // parent takes hold of it.
        layer->autorelease();
        return layer;
    }
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        return true;
    }
    // Adds up touches, not calls, because one call may bring several.
    void onTouchesBegan(const std::vector<Touch*>& touches) override { began += static_cast<int>(touches.size()); }
    void onTouchesEnded(const std::vector<Touch*>& touches) override { ended += static_cast<int>(touches.size()); }
    int began = 0;
    int ended = 0;
};

// A fresh menu's origin stands at the window centre: A covers 264..304 x 150..170, B is 100 to the right.
constexpr Vec2 kOnA{284, 160};
constexpr Vec2 kOnB{384, 160};
// Left of both items and above them, so it hits neither.
constexpr Vec2 kOut{40, 300};
constexpr Vec2 kNearWorldOrigin{20, 10};  // inside A's size if its space collapsed onto the world's

// Builds a scene with the counting layer at the back and, above it, a plain holder node with the
// menu. The holder is there so that a test can hide an ancestor without touching the menu itself.
class MenuTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene = Scene::create();
        background = BackgroundLayer::create();
        scene->addChild(background);
        holder = Node::create();
        scene->addChild(holder, 1);
        itemA = makeItem(fired, "A");
        itemB = makeItem(fired, "B");
        itemB->setPosition(Vec2(100, 0));
        menu = Menu::create({itemA, itemB});
        holder->addChild(menu);
        Director::instance().runWithScene(scene);
        stepFrames(1);
    }

    static void touch(TouchPhase phase, Vec2 design) {
        // The Director's handlers take window coordinates, so the design point is converted first.
        // The touch id is 1 in each call, which makes successive calls phases of the same finger.
        const Vec2 view = Director::instance().convertToUI(design);
        const std::array<TouchPoint, 1> points{TouchPoint{1, view.x, view.y}};
        auto& d = Director::instance();
        switch (phase) {
            case TouchPhase::Began: d.handleTouchesBegin(points); break;
            case TouchPhase::Moved: d.handleTouchesMove(points); break;
            case TouchPhase::Ended: d.handleTouchesEnd(points); break;
            case TouchPhase::Cancelled: d.handleTouchesCancel(points); break;
        }
    }

    // The item callbacks write here by reference, so the list is a member and lives as long as the
    // fixture.
    std::vector<std::string> fired;
    Scene* scene = nullptr;
    BackgroundLayer* background = nullptr;
    Node* holder = nullptr;
    MenuItemSprite* itemA = nullptr;
    MenuItemSprite* itemB = nullptr;
    Menu* menu = nullptr;
};

TEST_F(MenuTest, FreshMenuPutsItemOriginAtWindowCentre) {
    // The item's position is (0, 0) in the menu, so its anchor falls on the menu's origin: half of
    // 568 x 320 is (284, 160).
    const Vec2 centre = itemA->convertToWorldSpaceAR(Vec2());
    EXPECT_TRUE(centre.fuzzyEquals(Vec2(284, 160), 0.01f)) << centre.x << "," << centre.y;
    EXPECT_EQ(itemA->getContentSize(), Size(40, 20));
}

// The state a case puts the menu into after the scene has started and before the touch begins.
enum class Setup { None, ItemHidden, MenuDisabled, MenuReenabled, AncestorHidden, ItemDisabled, ItemScaledToZero };

// One touch from start to finish, with the outcome expected of it. Firing and claiming are listed
// apart because a claimed touch may still fire nothing.
struct ClaimCase {
    const char* name;
    Setup setup;
    Vec2 begin;
    std::vector<Vec2> moves;
    Vec2 end;
    // Finishes the touch with Cancelled instead of Ended.
    bool cancel;
    std::string expectedFired;  // empty: nothing fires
    bool claimed;               // claimed touches never reach the layer below
};

// Lets a failure print the case's name; googletest would otherwise dump the struct's bytes.
std::ostream& operator<<(std::ostream& out, const ClaimCase& c) { return out << c.name; }

class MenuClaimTest : public MenuTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(MenuClaimTest, ClaimsAndFiresByTheRules) {
    const ClaimCase& c = GetParam();
    switch (c.setup) {
        case Setup::None: break;
        case Setup::ItemHidden: itemA->setVisible(false); break;
        case Setup::MenuDisabled: menu->setEnabled(false); break;
        // Switching off and on again has to leave the menu claiming touches as before.
        case Setup::MenuReenabled: menu->setEnabled(false); menu->setEnabled(true); break;
        case Setup::AncestorHidden: holder->setVisible(false); break;
        case Setup::ItemDisabled: itemA->setEnabled(false); break;
        case Setup::ItemScaledToZero: itemA->setScale(0); break;
    }
    touch(TouchPhase::Began, c.begin);
    for (Vec2 move : c.moves) touch(TouchPhase::Moved, move);
    touch(c.cancel ? TouchPhase::Cancelled : TouchPhase::Ended, c.end);

    const std::vector<std::string> expected =
        c.expectedFired.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.expectedFired};
    EXPECT_EQ(fired, expected);
    // The layer behind sees the touch once when the menu leaves it alone, and not at all when the
    // menu claims it.
    EXPECT_EQ(background->began, c.claimed ? 0 : 1);
    // However the touch ended, no item may stay selected.
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_FALSE(itemB->isSelected());
}

// The start of the touch alone decides the claim, and the place where it ends decides what fires.
// Starting on A and ending on B fires B; starting on A and ending outside fires nothing, yet the
// layer below still sees no touch.
INSTANTIATE_TEST_SUITE_P(
    Menu, MenuClaimTest,
    ::testing::Values(
        ClaimCase{"tap on an item fires it", Setup::None, kOnA, {}, kOnA, false, "A", true},
        ClaimCase{"hidden item", Setup::ItemHidden, kOnA, {}, kOnA, false, "", false},
        ClaimCase{"menu disabled", Setup::MenuDisabled, kOnA, {}, kOnA, false, "", false},
        ClaimCase{"menu switched off and on", Setup::MenuReenabled, kOnA, {}, kOnA, false, "A", true},
        ClaimCase{"ancestor hidden", Setup::AncestorHidden, kOnA, {}, kOnA, false, "", false},
        ClaimCase{"item disabled", Setup::ItemDisabled, kOnA, {}, kOnA, false, "", false},
        ClaimCase{"item scaled to 0", Setup::ItemScaledToZero, kOnA, {}, kOnA, false, "", false},
        ClaimCase{"item scaled to 0, touch near the origin", Setup::ItemScaledToZero, kNearWorldOrigin, {},
                  kNearWorldOrigin, false, "", false},
        ClaimCase{"touch outside every item", Setup::None, kOut, {}, kOut, false, "", false},
        ClaimCase{"move onto another item, end there", Setup::None, kOnA, {kOnB}, kOnB, false, "B", true},
        ClaimCase{"end outside", Setup::None, kOnA, {}, kOut, false, "", true},
        ClaimCase{"move off and back", Setup::None, kOnA, {kOut, kOnA}, kOnA, false, "A", true},
        ClaimCase{"cancelled", Setup::None, kOnA, {}, kOnA, true, "", true}),
    [](const ::testing::TestParamInfo<ClaimCase>& test) {
        std::string name;
        // Test names may hold only letters, digits and underscores, so "end outside" becomes
        // "end_outside". The cast matters because isalnum is undefined for negative char values.
        for (const char* p = test.param.name; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(MenuTest, HeldItemShowsItsSelectedPictureUntilReleased) {
    touch(TouchPhase::Began, kOnA);
    EXPECT_TRUE(itemA->isSelected());
    EXPECT_TRUE(itemA->getSelectedSprite()->isVisible());
    EXPECT_FALSE(itemA->getNormalSprite()->isVisible());

    touch(TouchPhase::Moved, kOut);
    // Leaving the item deselects it, but the touch stays with the menu, which is why moving onto B
    // afterwards selects B.
    EXPECT_FALSE(itemA->isSelected());
    EXPECT_TRUE(itemA->getNormalSprite()->isVisible());

    touch(TouchPhase::Moved, kOnB);
    EXPECT_TRUE(itemB->isSelected());
    EXPECT_TRUE(itemB->getSelectedSprite()->isVisible());

    touch(TouchPhase::Ended, kOnB);
    EXPECT_FALSE(itemB->getSelectedSprite()->isVisible());
    EXPECT_TRUE(itemB->getNormalSprite()->isVisible());
}

// One-by-one watcher that never claims, to see who got asked before and after the menu.
class Watcher : public Layer {
public:
    static Watcher* create(int priority) {
        auto* layer = new Watcher();
        layer->init();
        // Mode and priority are set before touches are switched on, so they are in place by the
        // time the layer registers.
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchPriority(priority);
        layer->setTouchEnabled(true);
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*) override {
        ++asked;
        // Declining leaves the touch free for whoever is asked next.
        return false;
    }
    int asked = 0;
};

TEST_F(MenuTest, WithoutASelectedPictureTheNormalOneStaysWhileHeld) {
    itemA->setSelectedSprite(Sprite::create());  // e.g. a picture that failed to load
    touch(TouchPhase::Began, kOnA);
    // Being selected is tracked apart from the pictures, so an item with nothing to show for it is
    // still selected and still fires.
    EXPECT_TRUE(itemA->isSelected());
    EXPECT_TRUE(itemA->getNormalSprite()->isVisible());
    touch(TouchPhase::Ended, kOnA);
    EXPECT_EQ(fired, std::vector<std::string>{"A"});
}

TEST_F(MenuTest, SwallowsAtMinus128BeforeEverythingBehindIt) {
    // Lower numbers are asked first. The watcher at -129 is asked ahead of the menu and declines;
    // the one at -127 comes after the menu, which has taken the touch by then.
    auto* before = Watcher::create(-129);
    auto* after = Watcher::create(-127);
    scene->addChild(before);
    scene->addChild(after);
    touch(TouchPhase::Began, kOnA);
    touch(TouchPhase::Ended, kOnA);
    EXPECT_EQ(fired, std::vector<std::string>{"A"});
    EXPECT_EQ(before->asked, 1);
    EXPECT_EQ(after->asked, 0);
    EXPECT_EQ(background->began, 0);
}

TEST_F(MenuTest, OpacityIsPassedOnToItemsAndTheirPictures) {
    // The value travels two levels down, from menu to item to pictures, and reaches the selected
    // picture even while it is hidden.
    menu->setOpacity(90);
    EXPECT_EQ(itemA->getOpacity(), 90);
    EXPECT_EQ(itemB->getNormalSprite()->getOpacity(), 90);
    EXPECT_EQ(itemB->getSelectedSprite()->getOpacity(), 90);
}

TEST_F(MenuTest, ReplacedNormalPictureResizesTheItem) {
    itemA->setNormalTexture(whiteTexture(80, 30));
    EXPECT_EQ(itemA->getContentSize(), Size(80, 30));
    itemA->setNormalSprite(nullptr);
    // The item takes its size from the normal picture, so without one it shrinks to nothing. The
    // touch below lands exactly on its position and still has no area to hit.
    EXPECT_EQ(itemA->getContentSize(), Size(0, 0));
    touch(TouchPhase::Began, kOnA);
    touch(TouchPhase::Ended, kOnA);
    EXPECT_TRUE(fired.empty());
}

TEST_F(MenuTest, ImageItemWithMissingPicturesIsEmptyAndNeverFires) {
    // The fixture's menu would claim the touch at the same spot.
    menu->removeFromParent();
    auto* item = MenuItemImage::create("missing_up.png", "missing_down.png", [this](Ref*) { fired.push_back("x"); });
    // Missing pictures are logged but do not make the creation fail.
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(0, 0));
    EXPECT_TRUE(hasLogContaining("missing_up.png"));
    EXPECT_TRUE(hasLogContaining("missing_down.png"));
    holder->addChild(Menu::create({item}));
    touch(TouchPhase::Began, kOnA);
    touch(TouchPhase::Ended, kOnA);
    EXPECT_TRUE(fired.empty());
    // An item without area claims nothing, so the touch reaches the layer behind.
    EXPECT_EQ(background->began, 1);
}

TEST_F(MenuTest, AlignsItemsVerticallyAroundItsOrigin) {
    menu->alignItemsVerticallyWithPadding(10);
    // 20 + 10 + 20 high: centres at +15 and -15, first on top.
    EXPECT_EQ(itemA->getPosition(), Vec2(0, 15));
    EXPECT_EQ(itemB->getPosition(), Vec2(0, -15));
    menu->alignItemsHorizontallyWithPadding(10);
    // 40 + 10 + 40 is 90 wide: the first centre lies at -45 + 20 = -25, the second at 25. Both
    // heights return to 0 from the vertical layout before.
    EXPECT_EQ(itemA->getPosition(), Vec2(-25, 0));
    EXPECT_EQ(itemB->getPosition(), Vec2(25, 0));
}

// The game's touch-down menu: fires on first contact and lets the layer below see the touch.
class TouchDownMenu : public Menu {
public:
    static TouchDownMenu* create(MenuItem* item) {
        auto* menu = new TouchDownMenu();
        menu->initWithArray({item});
        menu->autorelease();
        return menu;
    }
    bool onTouchBegan(Touch* touch) override {
        // Overriding this method bypasses the menu's own checks, so the override has to ask
        // whether the menu may take touches at all.
        if (!canClaimTouches()) return false;
        if (MenuItem* item = itemForTouch(touch)) item->activate();
        // Declining after the item has fired lets the touch travel on, and the menu hears nothing
        // of its later phases.
        return false;
    }

protected:
    void registerWithTouchDispatcher() override {
        Director::instance().getTouchDispatcher().addTargetedDelegate(this, getTouchPriority(), false);
    }
};

TEST_F(MenuTest, SubclassCanFireOnContactAndLetTheTouchThrough) {
    menu->removeFromParent();
    auto* item = makeItem(fired, "down");
    holder->addChild(TouchDownMenu::create(item));
    touch(TouchPhase::Began, kOnA);
    EXPECT_EQ(fired, std::vector<std::string>{"down"});
    EXPECT_EQ(background->began, 1);
    touch(TouchPhase::Ended, kOnA);
    // The end of the touch adds no second firing, since the menu never claimed it.
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(MenuTest, ItemActivateCallsBackWithItselfOnlyWhenEnabled) {
    Ref* sender = nullptr;
    // Replaces the callback set by makeItem, so here the sender is recorded and the fired list is
    // not written.
    itemA->setCallback([&sender](Ref* s) { sender = s; });
    itemA->setEnabled(false);
    itemA->activate();
    EXPECT_EQ(sender, nullptr);
    itemA->setEnabled(true);
    itemA->activate();
    EXPECT_EQ(sender, itemA);
}

}  // namespace
