// The dress-up stage's frame: creation in its steps, the scenery and panels, the greeting, the
// eyes that follow the finger and the touch dispatch.
#include "p4_DressUp_View.h"

#include "DressUpLooks.h"
#include "GameState.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Touch.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Scene.h"
#include "tarnel/scene/Sprite.h"

using tarnel::Vec2;

namespace {

constexpr float kGreetingDelay = 2.0f;
constexpr const char* kGreeting = "TIME TO DRESS UP DIFFRENTLY TODAY.mp3";
// Share of the finger's distance that an eye moves: a finger 400 units from the eye's home shifts
// it by 2.
constexpr float kEyeFollow = 0.005f;
constexpr float kEyeReturnSeconds = 0.2f;
constexpr float kCategorySlideDelay = 1.0f;
constexpr float kRightSlideDelay = 2.0f;
constexpr float kSlideSeconds = 0.8f;
constexpr float kDoneScale = 1.2f;      // times s, on phones
constexpr float kArrowScale = 1.1f;     // times s, on phones
constexpr int kEndButtonZ = 502;
constexpr int kShareButtonZ = 504;
constexpr int kPrevButtonZ = 20;
constexpr int kDoneZ = 10;
constexpr int kArrowLayerZ = 3;
constexpr int kUpArrowZ = 20;
constexpr int kDownArrowZ = 4;
constexpr int kCategoryMenuZ = 4;
constexpr int kDressThumbZ = 400;
constexpr int kOtherThumbZ = 4;
// Slots of the strip, top to bottom: above (parked), 1, 2, 3, below (parked).
constexpr float kSlotX = 928;
constexpr std::array<float, 5> kSlotY{1200, 589, 392, 197, -200};

Vec2 designAt(Vec2 p) { return design::point(p.x, p.y); }

// Waits, then slides in to the design point (1, 1) with an overshoot.
tarnel::Action* delayedSlideIn(float delay) {
    return tarnel::Sequence::create({tarnel::DelayTime::create(delay),
                                     tarnel::EaseBackOut::create(tarnel::MoveTo::create(kSlideSeconds, design::point(1, 1)))});
}

}  // namespace

tarnel::Scene* p4_DressUp_View::scene() {
    auto* scene = tarnel::Scene::create();
    // When create() fails the scene is still returned, just without a layer, so callers get an
    // empty screen and not a null pointer.
    if (auto* layer = create()) scene->addChild(layer);
    return scene;
}

p4_DressUp_View* p4_DressUp_View::create() { return tarnel::createAutoreleased<p4_DressUp_View>(); }

bool p4_DressUp_View::init() {
    if (!tarnel::Layer::init()) return false;
    GoogleAnalytics::sendScreen("belvaro_Dressup");

    particle = ParticleSetup::create();
    if (!particle) {
        tarnel::log("dress-up: the celebration widget cannot be set up");
        return false;
    }
    addChild(particle, kParticleZ);
    eye_follow = kEyeFollow;
    // Set before the setting panel is created, since the panel walks the stage chain from this
    // number. 5 is the chain's last link, so there is a previous stage but no next one.
    Running_View = 5;
    p4_setting = SettingPanel::create();
    if (!p4_setting) {
        tarnel::log("dress-up: the setting panel cannot be set up");
        return false;
    }
    addChild(p4_setting, kSettingZ);

    page_start = 1;
    dress_tab = 1;
    hair_tab = 0;
    necklace_tab = 0;

    demoClass::ZULPromotion_HideMoreButton();
    setTouchEnabled(true);
    scheduleOnce(&p4_DressUp_View::mainSound, kGreetingDelay);

    buildScenery();
    buildEndButtons();
    auto* carpet = tarnel::Sprite::create("carpet.png");
    carpet->setPosition(design::point(473, -26));
    carpet->setScale(design::rx(), design::ry());
    addChild(carpet, 0);
    buildCharacter();
    buildRightSide();
    refitCharacter();
    buildCategoryPanel();
    buildStrips();

    // These become the rest points that onTouchesMoved() offsets from and eyesHome() returns to.
    // They are read after refitCharacter(), so any placement made there is included.
    left_eye_home = getPart(Part::LeftEyeBall)->getPosition();
    right_eye_home = getPart(Part::RightEyeBall)->getPosition();
    category_item[1]->setEnabled(true);
    category_item[2]->setEnabled(true);
    // The dress catalogue is the open one (dress_tab is 1), so its own button is off while the
    // other two can be tapped.
    category_item[0]->setEnabled(false);

    // The setting panel's own share leaves the catalogues out of the picture.
    p4_setting->setCaptureHiddenNodes(
        {category_panel, right_panel, arrow_layer, strips_[0], strips_[1], strips_[2]});
    return true;
}

// Repeats the clearing done in onExit() for a layer that never entered a scene, such as one whose
// init() gave up at the setting panel. The parent test leaves a handle alone when it already
// points at a widget in another layer.
p4_DressUp_View::~p4_DressUp_View() {
    // The handles point into this layer's tree; nobody may reach them once it is gone.
    if (particle && particle->getParent() == this) particle = nullptr;
    if (p4_setting && p4_setting->getParent() == this) p4_setting = nullptr;
}

// Drops the handles as soon as the layer leaves the scene; the destructor may run later if
// something still holds the layer.
void p4_DressUp_View::onExit() {
    if (particle && particle->getParent() == this) particle = nullptr;
    if (p4_setting && p4_setting->getParent() == this) p4_setting = nullptr;
    tarnel::Layer::onExit();
}

// --- Building ---------------------------------------------------------------------------------

void p4_DressUp_View::buildScenery() {
    const float rx = design::rx(), ry = design::ry();
    tarnel::Sprite* background = nullptr;
    if (isIphone5) {
        // Has to happen before the buttons, panels and strips are built, because their positions
        // add or subtract this shift. At 0 they stand at their plain design points.
        I5_Width = 0;
        background = tarnel::Sprite::create("BG_Iphone-5.png");
    } else {
        background = tarnel::Sprite::create("P4_background.png");
        background->setScale(rx, ry);
    }
    background->setPosition(design::point(512, 385));
    addChild(background, 0);

    // The completion backdrop waits hidden behind the princess; its sparkles run all along.
    const auto addBackdrop = [&](const std::string& picture) {
        auto* sprite = tarnel::Sprite::create(picture);
        sprite->setPosition(design::point(512, 384));
        sprite->setScale(rx, ry);
        sprite->setVisible(false);
        addChild(sprite, 0);
        backdrop_.push_back(sprite);
        return sprite;
    };
    tarnel::Sprite* veil = addBackdrop("Complete_PopupBg.png");
    // Replaces only the horizontal scale the lambda has set; the vertical one stays at ry.
    if (isIphone5) veil->setScaleX(1.2f * rx);
    addBackdrop("Particuls1.png");
    sparkles_ = tarnel::ParticleSystem::create("sparkleBg.plist");
    sparkles_->setPosition(design::point(512, 384));
    sparkles_->setScale(rx, ry);
    addChild(sparkles_, 0);
    for (int n = 1; n <= 5; ++n) addBackdrop("Particuls" + std::to_string(n) + ".png");
}

// Wraps each button in a menu of its own, so callers place the menu but scale and rotate the item.
// The item is the return value and the menu comes back through `menu`. The handler receives the
// item as sender, so buttons that share one handler can be told apart by tag.
tarnel::MenuItemImage* p4_DressUp_View::addButton(tarnel::Node* parent, const char* picture, int tag, int z,
                                                  tarnel::Menu*& menu, void (p4_DressUp_View::*action)(tarnel::Ref*)) {
    auto* item = tarnel::MenuItemImage::create(picture, picture, [this, action](tarnel::Ref* sender) {
        (this->*action)(sender);
    });
    item->setTag(tag);
    menu = tarnel::Menu::create({item});
    parent->addChild(menu, z);
    return item;
}

void p4_DressUp_View::buildEndButtons() {
    const float rx = design::rx(), ry = design::ry();
    menu_button = tarnel::MenuItemImage::create("menu.png", "menu.png", [this](tarnel::Ref*) { Menu(); });
    menuButtonMenu_ = tarnel::Menu::create({menu_button});
    menuButtonMenu_->setPosition(design::point(60, 710) - Vec2(static_cast<float>(I5_Width), 0));
    addChild(menuButtonMenu_, kEndButtonZ);
    share_button = tarnel::MenuItemImage::create("share.png", "share.png", [this](tarnel::Ref*) { Share(); });
    shareButtonMenu_ = tarnel::Menu::create({share_button});
    // Share moves left by one and a half times I5_Width where the menu button moves by one: a
    // width of 20 would shift them by 30 and 20.
    shareButtonMenu_->setPosition(Vec2(180 * rx - 1.5f * static_cast<float>(I5_Width), 710 * ry));
    addChild(shareButtonMenu_, kShareButtonZ);
    // Scale 0 hides both buttons and the next line stops their menus taking touches, so whatever
    // reveals them has to undo both.
    for (tarnel::MenuItemImage* item : {menu_button, share_button}) item->setScale(0);
    for (tarnel::Menu* menu : {menuButtonMenu_, shareButtonMenu_}) menu->setTouchEnabled(false);
}

void p4_DressUp_View::buildRightSide() {
    const float rx = design::rx(), ry = design::ry(), s = design::s();
    const bool phone = isIphone5 || isIphone;
    // A plain sprite, not a menu item: taps on it are found by the bounding-box test in
    // onTouchesBegan().
    done_button = tarnel::Sprite::create("Right_Buttons.png");
    done_button->setScale(phone ? kDoneScale * s : s);
    // The x ends up as 800 with isIphone5, 792 with isIphone alone and 782 otherwise, since the
    // next line overrides the first phone value.
    done_button->setPosition(design::point(phone ? 792 : 782, 690));
    if (isIphone5) done_button->setPosition(design::point(800, 690));
    addChild(done_button, kDoneZ);

    right_panel = tarnel::Layer::create();
    // The layer starts off to the right and only it is moved by the slide, so its children can be
    // given their final coordinates at once.
    right_panel->setPosition(design::point(1000, 1));
    addChild(right_panel, 0);
    right_panel->runAction(delayedSlideIn(kRightSlideDelay));
    const Vec2 panelAt = design::point(935, 366) + Vec2(static_cast<float>(I5_Width), 0);
    rightPanelBack_ = tarnel::Sprite::create("p4_Panel.png");
    rightPanelFront_ = tarnel::Sprite::create("p4_Panel_Up_Part.png");
    for (tarnel::Sprite* picture : {rightPanelBack_, rightPanelFront_}) {
        picture->setPosition(panelAt);
        picture->setScale(rx, 1.08f * ry);
        right_panel->addChild(picture);
    }

    // The arrows get a layer apart from the panel so that they can stand at a higher z than the
    // panel and the strips, which are at 0. Start point and delay match the panel's, so both slide
    // in together.
    arrow_layer = tarnel::Layer::create();
    arrow_layer->setPosition(design::point(1000, 1));
    addChild(arrow_layer, kArrowLayerZ);
    arrow_layer->runAction(delayedSlideIn(kRightSlideDelay));
    const float shift = static_cast<float>(I5_Width);
    // Despite its name this is the lower arrow: it stands at y 64, is turned by 180 degrees and
    // asks for the next page. down_arrow stands at the top, at y 701, and asks for the previous
    // one.
    up_arrow = addButton(arrow_layer, "p4_Up_Buttons.png", kNextPageTag, kUpArrowZ, upArrowMenu_,
                         &p4_DressUp_View::mainaction);
    upArrowMenu_->setPosition(design::point(933, 64) + Vec2(shift, 0));
    down_arrow = addButton(arrow_layer, "p4_Downe_Buttons.png", kPreviousPageTag, kDownArrowZ, downArrowMenu_,
                           &p4_DressUp_View::mainaction);
    downArrowMenu_->setPosition(design::point(933, 701) + Vec2(shift, 0));
    // The strip opens on its first page, so there is nothing to go back to yet.
    downArrowMenu_->setOpacity(kDimmedArrow);
    for (tarnel::MenuItemImage* arrow : {up_arrow, down_arrow}) {
        arrow->setRotation(180);
        arrow->setScale(phone ? kArrowScale * s : s);
    }

    prev_button = addButton(this, "perivios.png", kPrevTag, kPrevButtonZ, prevButtonMenu_, &p4_DressUp_View::mainaction);
    prevButtonMenu_->setPosition(design::point(59, 619));
    prev_button->setScale(0);
}

void p4_DressUp_View::buildCategoryPanel() {
    const float rx = design::rx(), ry = design::ry();
    const bool phone = isIphone5 || isIphone;
    const float shift = static_cast<float>(I5_Width);
    category_panel = tarnel::Layer::create();
    category_panel->setPosition(design::point(-200, 1));
    addChild(category_panel, 0);
    category_panel->runAction(delayedSlideIn(kCategorySlideDelay));

    const char* pictures[] = {"p4_Panel.png", "p4_Panel_Up_Part.png"};
    for (size_t i = 0; i < leftPanelPictures_.size(); ++i) {
        auto* picture = tarnel::Sprite::create(pictures[i]);
        // On phones the panel and its buttons sit 45 design units lower: 345 becomes 300 here, and
        // in the tables below 477 becomes 432.
        picture->setPosition(design::point(80, phone ? 300 : 345) - Vec2(shift, 0));
        picture->setScale(0.7f * rx, 0.7f * ry);
        category_panel->addChild(picture);
        leftPanelPictures_[i] = picture;
    }
    const Vec2 at[] = {{75, 477}, {73, 325}, {73, 201}};
    const Vec2 phoneAt[] = {{75, 432}, {73, 280}, {73, 156}};
    // Tags count from 1 and the arrays from 0, so the button tagged 2 is kept in category_item[1]
    // and categoryMenus_[1].
    for (int tab = 1; tab <= 3; ++tab) {
        const std::string picture = "p4_categry_" + std::to_string(tab) + ".png";
        tarnel::Menu* menu = nullptr;
        tarnel::MenuItemImage* item =
            addButton(category_panel, picture.c_str(), tab, kCategoryMenuZ, menu, &p4_DressUp_View::mainaction);
        item->setScale(rx, ry);
        menu->setPosition(designAt(phone ? phoneAt[tab - 1] : at[tab - 1]) - Vec2(shift, 0));
        category_item[tab - 1] = item;
        categoryMenus_[tab - 1] = menu;
    }
    startCategoryPulse(category_item[0]);
}

void p4_DressUp_View::buildStrips() {
    const float rx = design::rx(), ry = design::ry();
    // The slots must be filled before the first buildStrip() call, which positions its thumbnails
    // by them. They are relative to the strip's layer, so they hold wherever that layer stands.
    for (size_t i = 0; i < thumb_slot.size(); ++i) {
        thumb_slot[i] = Vec2(kSlotX * rx + static_cast<float>(I5_Width), kSlotY[i] * ry);
    }
    buildStrip(DressUpCatalogue::Dress, design::point(1000, 1), kDressThumbZ);
    strips_[index(DressUpCatalogue::Dress)]->runAction(delayedSlideIn(kRightSlideDelay));
    // The hair and necklace strips get no slide-in here. They stay out to the right until
    // something moves them, while the dress strip comes in with the panel.
    const Vec2 parked(1000 * rx + static_cast<float>(I5_Width), ry);
    buildStrip(DressUpCatalogue::Hair, parked, kOtherThumbZ);
    buildStrip(DressUpCatalogue::Necklace, parked, kOtherThumbZ);
}

// Builds one catalogue's strip. Every thumbnail starts in the parked slot below, then the first
// page is moved into the visible slots and the numbers past `choosable` are disabled. Thumbnails
// are stored under their own number, counted from 1, which is also the item's tag.
void p4_DressUp_View::buildStrip(DressUpCatalogue catalogue, Vec2 at, int menuZ) {
    const float rx = design::rx(), ry = design::ry();
    auto* strip = tarnel::Layer::create();
    strip->setPosition(at);
    addChild(strip, 0);
    strips_[index(catalogue)] = strip;

    using Action = void (p4_DressUp_View::*)(tarnel::Ref*);
    // Must list the handlers in the order index() numbers the catalogues, or a tap on one strip
    // would reach another strip's handler.
    const Action actions[] = {&p4_DressUp_View::select_dress, &p4_DressUp_View::select_hair,
                              &p4_DressUp_View::select_neckless};
    const CatalogueBounds bounds = catalogueBounds(catalogue);
    Strip& thumbs = thumbs_[index(catalogue)];
    for (int n = 1; n <= bounds.thumbnails; ++n) {
        const std::string picture = thumbPicture(catalogue, n);
        tarnel::Menu* menu = nullptr;
        tarnel::MenuItemImage* item = addButton(strip, picture.c_str(), n, menuZ, menu, actions[index(catalogue)]);
        const ThumbScale base = thumbBaseScale(catalogue, n);
        item->setScale(base.x * rx, base.y * ry);
        menu->setPosition(getThumbSlot(ThumbSlot::Below));
        thumbs[n] = {item, menu};
    }
    // Thumbnail 1 goes to slot 1, thumbnail 2 to slot 2 and so on, skipping slot 0, the parking
    // place above. A catalogue therefore needs at least one full page of thumbnails.
    for (int i = 0; i < kThumbsPerPage; ++i) thumbs[1 + i].menu->setPosition(thumb_slot[1 + i]);
    // These can be seen but not tapped: with 10 choosable out of 12, numbers 11 and 12 would be
    // switched off.
    for (int n = bounds.choosable + 1; n <= bounds.thumbnails; ++n) thumbs[n].menu->setEnabled(false);
}

// --- Greeting, Back and eyes ------------------------------------------------------------------

void p4_DressUp_View::mainSound(float) {
    // Keypad input is switched on together with the greeting, after its 2 s delay, and this
    // happens even when the greeting itself is skipped.
    setKeypadEnabled(true);
    // Done may be tapped before the greeting: the invitation to dress up would come over the
    // finishing line.
    if (!finished_) playVoice(kGreeting);
}

// Remembers only the latest voice: starting another one overwrites the id of the one before.
void p4_DressUp_View::playVoice(const char* file) { voiceId_ = tarnel::audio()->playEffect(file); }

void p4_DressUp_View::onTouchesBegan(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    // The button is a direct child of this layer, so its box and the converted touch point share
    // one coordinate space. Once finished_ is set, further taps on Done are ignored.
    if (!finished_ && done_button->boundingBox().containsPoint(touch_point)) finish();
}

void p4_DressUp_View::onTouchesMoved(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    // The picture's box is given in right_panel's space, and that layer moves while it slides in.
    // Applying the layer's current transform brings the box into the space of touch_point.
    const tarnel::Rect panel = right_panel->nodeToParentTransform().apply(rightPanelBack_->boundingBox());
    if (panel.containsPoint(touch_point)) {
        eyesHome();
        return;
    }
    tarnel::Sprite* left = getPart(Part::LeftEyeBall);
    tarnel::Sprite* right = getPart(Part::RightEyeBall);
    // Measured from the home position and not from where the eye is now, so repeated moves do not
    // add up. With home (500, 400) and the finger at (700, 300) the eye goes to (501, 399.5).
    left->setPosition(left_eye_home + (touch_point - left_eye_home) * eye_follow);
    right->setPosition(right_eye_home + (touch_point - right_eye_home) * eye_follow);
}

void p4_DressUp_View::onTouchesEnded(const std::vector<tarnel::Touch*>& touches) {
    if (touches.empty()) return;
    touch_point = convertToNodeSpace(touches.front()->getLocation());
    eyesHome();
}

void p4_DressUp_View::eyesHome() {
    const std::pair<Part, Vec2> eyes[] = {{Part::LeftEyeBall, left_eye_home}, {Part::RightEyeBall, right_eye_home}};
    for (const auto& [part, home] : eyes) {
        tarnel::Sprite* eye = getPart(part);
        // onTouchesMoved() calls this for each move over the panel, so the earlier return is
        // stopped before a new one starts. Any other action running on the eye ends as well.
        eye->stopAllActions();
        eye->runAction(tarnel::MoveTo::create(kEyeReturnSeconds, home));
    }
}

// --- Views for tests --------------------------------------------------------------------------

DressUpCatalogue p4_DressUp_View::openCatalogue() const {
    // dress_tab is not consulted: dresses count as open whenever neither of the other flags is 1,
    // and hair wins if both are.
    if (hair_tab == 1) return DressUpCatalogue::Hair;
    if (necklace_tab == 1) return DressUpCatalogue::Necklace;
    return DressUpCatalogue::Dress;
}

bool p4_DressUp_View::isChosen(DressUpCatalogue catalogue) const {
    switch (catalogue) {
        case DressUpCatalogue::Dress: return dress_chosen;
        case DressUpCatalogue::Hair: return hair_chosen;
        case DressUpCatalogue::Necklace: return necklace_chosen;
    }
    // Reached only for a value that no case names, which then counts as not chosen.
    return false;
}
