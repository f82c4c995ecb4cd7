#include "Screens.h"

#include <algorithm>

#include "GameState.h"
#include "HairSalon.h"
#include "Level_Screen.h"
#include "MainScreen.h"
#include "OffscreenGame.h"
#include "P2_MakeUp.h"
#include "P3_MakeUp_View.h"
#include "SalonTools.h"
#include "SpaView.h"
#include "p4_DressUp_View.h"
#include "MenuTouchDown2.h"
#include "tarnel/scene/Menu.h"
#include "tarnel/scene/MenuItem.h"
#include "tarnel/scene/Sprite.h"

namespace scenes {
namespace {

namespace bs = benchsupport;
using tarnel::Vec2;

void seconds(float s) { bs::stepFrames(static_cast<int>(s * 60 + 0.5f)); }

template <typename L>
L* running() {
    tarnel::Scene* scene = tarnel::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<L*>(scene->getChildren().front());
}

// Steps frames until L is the running screen (transitions end), at most `limit` seconds.
template <typename L>
L* waitFor(float limit) {
    for (int frame = 0; frame < static_cast<int>(limit * 60); ++frame) {
        if (L* layer = running<L>()) return layer;
        bs::stepFrames(1);
    }
    return running<L>();
}

Vec2 centreOf(const tarnel::Node* node) {
    const tarnel::Size size = node->getContentSize();
    return node->convertToWorldSpace(Vec2(size.width / 2, size.height / 2));
}

// Moves a held finger from `from` to `to` in steps of at most `stride`, a frame after each.
void glide(Vec2 from, Vec2 to, float stride = 6) {
    const int steps = std::max(1, static_cast<int>(from.distance(to) / stride));
    for (int i = 1; i <= steps; ++i) {
        bs::move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        bs::stepFrames(1);
    }
}

// The launch, the splash and the title's opening, as a player sees them 5.5 s in.
std::string toTitle(Play& play) {
    play.app.emplace();
    if (play.app->run() != 0) return "the game did not start";
    if (!waitFor<MainScreen>(10)) return "the title screen did not come";
    seconds(2.5f);
    return {};
}

std::string toBuilding(Play& play) {
    if (std::string failed = toTitle(play); !failed.empty()) return failed;
    bs::tap(bs::worldOf(running<MainScreen>()->getPlayButton()));
    if (!waitFor<Level_Screen>(5)) return "play did not open the building";
    seconds(1);
    return {};
}

template <typename L>
L* enterRoom(Play& play, Level_Screen::Room room, std::string& failed) {
    failed = toBuilding(play);
    if (!failed.empty()) return nullptr;
    bs::tap(bs::worldOf(running<Level_Screen>()->getRoom(room).hitBox));
    L* stage = waitFor<L>(5);
    if (!stage) failed = "the room did not open its stage";
    return stage;
}

// --- The spa ------------------------------------------------------------------------------------

// The finger that puts a tool's probe (offset from the finger in design units) on `target`.
Vec2 fingerFor(Vec2 target, float dx, float dy) { return target - Vec2(dx * design::rx(), dy * design::ry()); }

Vec2 faceCentre(const SpaView& spa, const tarnel::Node* node) {
    const tarnel::Rect box = spa.faceBox(node);
    return {box.getMidX(), box.getMidY()};
}

// Half the mask painted (six of the twelve rows of dots), the brush still in the hand over the face.
void paintHalfMask(SpaView& spa, int brush) {
    Vec2 at = bs::worldOf(spa.itemForTool(brush));
    bs::down(at);
    bs::stepFrames(1);
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int c = row % 2 == 0 ? column : 7 - column;
            const Vec2 next = fingerFor(faceCentre(spa, spa.getDot(row * 8 + c)), -50, 150);
            glide(at, next);
            at = next;
        }
    }
}

// Half the hairs of the first brow pulled, the plucker held over the next.
void pluckHalfBrow(SpaView& spa) {
    Vec2 at = bs::worldOf(spa.itemForTool(spa_tool::kPlucker));
    bs::down(at);
    bs::stepFrames(1);
    for (int i = 0; i <= SpaView::kHairsPerBrow / 2; ++i) {
        const Vec2 next = fingerFor(bs::worldOf(spa.getHair(0, i)), -130, 20);
        glide(at, next);
        at = next;
    }
}

// One slice on its eye, the other in the hand on its way to the other eye.
void cucumberOnOneEye(SpaView& spa) {
    const Vec2 rightEye = fingerFor(bs::worldOf(spa.getEyeMarker(1)), 0, 130);
    const Vec2 plate = bs::worldOf(spa.itemForTool(spa_tool::kCucumberRight));
    bs::down(plate);
    bs::stepFrames(1);
    glide(plate, {rightEye.x, plate.y});
    glide({rightEye.x, plate.y}, rightEye);
    bs::up(rightEye);
    bs::stepFrames(1);
    const Vec2 left = bs::worldOf(spa.itemForTool(spa_tool::kCucumberLeft));
    const Vec2 leftEye = fingerFor(bs::worldOf(spa.getEyeMarker(0)), 0, 130);
    bs::down(left);
    bs::stepFrames(1);
    glide(left, left + (leftEye - left) * 0.6f);
}

// The steamer held over the face, steaming.
void steamFace(SpaView& spa) {
    const Vec2 steamer = bs::worldOf(spa.itemForTool(spa_tool::kSteam));
    bs::down(steamer);
    bs::stepFrames(1);
    glide(steamer, design::point(523, 360));
    seconds(1);
}

Screen spaPage(int page) {
    return {"spa page " + std::to_string(page + 1), [page](Play& play) {
                std::string failed;
                SpaView* spa = enterRoom<SpaView>(play, Level_Screen::kSpa, failed);
                if (!spa) return failed;
                seconds(2.1f);  // the greeting
                for (int guard = 0; guard < 8 && spa->getPage() < page; ++guard) {
                    bs::tap(bs::worldOf(spa->getNextButton()->getChildren().front()));
                    seconds(0.6f);
                }
                if (spa->getPage() != page) return std::string("the spa did not page on");
                switch (page) {
                    case 0: paintHalfMask(*spa, spa_tool::kBlueMask); break;
                    case 1: paintHalfMask(*spa, spa_tool::kPinkMask); break;
                    case 2: pluckHalfBrow(*spa); break;
                    case 3: cucumberOnOneEye(*spa); break;
                    default: steamFace(*spa); break;
                }
                return std::string();
            }};
}

// --- The stages ---------------------------------------------------------------------------------

// The sponge half way along its first stroke over the forehead, held there.
std::string makeUpMidStroke(Play& play) {
    std::string failed;
    P2_MakeUp* stage = enterRoom<P2_MakeUp>(play, Level_Screen::kMakeUp, failed);
    if (!stage) return failed;
    seconds(2);
    const Vec2 sponge = bs::worldOf(stage->getTrayTool(makeup_layout::tray::kSponge));
    bs::down(sponge);
    bs::stepFrames(1);
    const Vec2 forehead = stage->fingerFor(0, {295, 815});
    glide(sponge, forehead - Vec2(150, 0));
    glide(forehead - Vec2(150, 0), forehead);
    return {};
}

// Eye colour, lips and a hair style on; the hair catalogue open (the most pictures in view).
std::string stylingDressed(Play& play) {
    std::string failed;
    P3_MakeUp_View* stage = enterRoom<P3_MakeUp_View>(play, Level_Screen::kStyling, failed);
    if (!stage) return failed;
    seconds(1.9f);
    const auto press = [stage](StyleCategory c) {
        const bool onPage2 = c == StyleCategory::Lips || c == StyleCategory::Blush || c == StyleCategory::Hair;
        const bool page2Shown = stage->getButtonPage(2)->getPosition().x == 0;
        if (onPage2 != page2Shown) {
            bs::tap(bs::worldOf(onPage2 ? stage->getNextArrow()->getChildren().front()
                                        : stage->getPreviousArrow()->getChildren().front()));
            seconds(0.35f);
        }
        if (stage->openCategory() != c) bs::tap(bs::worldOf(stage->getCategoryButton(c)));
        seconds(0.9f);
    };
    const auto choose = [stage](StyleCategory c, int i) {
        bs::tap(bs::worldOf(stage->getThumbnail(c, i)));
        seconds(0.25f);
    };
    choose(StyleCategory::EyeBall, 3);
    press(StyleCategory::Lips);
    choose(StyleCategory::Lips, 4);
    press(StyleCategory::Hair);
    choose(StyleCategory::Hair, 2);
    return {};
}

// A dress, a hair style and a necklace on, the necklace strip open, its sparkles playing.
std::string dressUpDressed(Play& play) {
    std::string failed;
    p4_DressUp_View* stage = enterRoom<p4_DressUp_View>(play, Level_Screen::kDressUp, failed);
    if (!stage) return failed;
    seconds(3);  // the right panel and the dress strip are in
    const auto tapNode = [](const tarnel::Node* node) {
        if (!node) return false;
        const Vec2 at = centreOf(node);
        bs::down(at);
        bs::up(at);
        bs::stepFrames(1);
        return true;
    };
    // Looks are numbered from 1; each tap is let finish its pulse, each tab its strip's way in.
    const bool dressed = tapNode(stage->getThumb(DressUpCatalogue::Dress, 2)) &&
                         (seconds(0.7f), tapNode(stage->getCategoryItem(p4_DressUp_View::kHairTab))) &&
                         (seconds(1.9f), tapNode(stage->getThumb(DressUpCatalogue::Hair, 3))) &&
                         (seconds(0.7f), tapNode(stage->getCategoryItem(p4_DressUp_View::kNecklaceTab))) &&
                         (seconds(1.9f), tapNode(stage->getThumb(DressUpCatalogue::Necklace, 1)));
    if (!dressed) return "a thumbnail or tab of the dress-up was missing";
    seconds(0.3f);
    return {};
}

// The salon open, its greeting over, `tool` chosen.
HairSalon* salonWith(Play& play, int tool, std::string& failed) {
    HairSalon* salon = enterRoom<HairSalon>(play, Level_Screen::kHairSalon, failed);
    if (!salon) return nullptr;
    seconds(2.5f);
    bs::chooseSalonTool(*salon, tool);
    return salon;
}

// Shampoo worked to and fro over the hair, a bubble a move: the hair ringed with bubbles.
std::string salonLathered(Play& play) {
    std::string failed;
    if (!salonWith(play, salon_layout::tool::kShampoo, failed)) return failed;
    // Down one side of the hair, over the crown and down the other, and back, a few times.
    const Vec2 path[] = {design::point(340, 300), design::point(340, 600), design::point(512, 680),
                         design::point(690, 600), design::point(690, 300)};
    bs::down(path[0]);
    for (int pass = 0; pass < 4; ++pass) {
        for (size_t i = 1; i < std::size(path); ++i) {
            const size_t to = pass % 2 == 0 ? i : std::size(path) - 1 - i;
            const size_t from = pass % 2 == 0 ? i - 1 : to + 1;
            glide(path[from], path[to], 4);
        }
    }
    bs::up(path[0]);
    bs::stepFrames(1);
    return {};
}

// The dryer held over the head: every strand fluttering, the dryer's puffs playing. (Its page
// takes the bubbles away, so the two never meet in play.)
std::string salonDrying(Play& play) {
    std::string failed;
    HairSalon* salon = salonWith(play, salon_layout::tool::kDryer, failed);
    if (!salon) return failed;
    const Vec2 above = design::point(500, 760);
    bs::down(above + Vec2(0, 15));
    bs::stepFrames(1);
    glide(above + Vec2(0, 15), above);
    seconds(0.2f);
    if (!salon->isFluttering(0)) return std::string("the dryer does not flutter the hair");
    return {};
}

}  // namespace

const std::vector<Screen>& screens() {
    static const std::vector<Screen> all = [] {
        std::vector<Screen> list;
        list.push_back({"title", toTitle});
        list.push_back({"building", toBuilding});
        for (int page = 0; page < SpaView::kPageCount; ++page) list.push_back(spaPage(page));
        list.push_back({"make-up", makeUpMidStroke});
        list.push_back({"styling", stylingDressed});
        list.push_back({"dress-up", dressUpDressed});
        list.push_back({"salon lather", salonLathered});
        list.push_back({"salon dryer", salonDrying});
        return list;
    }();
    return all;
}

}  // namespace scenes
