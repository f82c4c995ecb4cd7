// The level building's scenery: sky, clouds, the building with its lift, every room's
// decoration with its small loops, and the invisible hit boxes of the four upper rooms.
#include <cstdint>
#include <string>

#include "GameState.h"
#include "Level_Screen.h"
#include "tarnel/actions/Actions.h"
#include "tarnel/base/Random.h"
#include "tarnel/scene/ParticleSystem.h"
#include "tarnel/scene/Sprite.h"

using namespace tarnel;

namespace {

// Where each room's background stands and where its hit box is (design points).
struct RoomPlace {
    const char* background;
    Vec2 backgroundAt;
    Vec2 hitBoxAt;
};
// Entries follow the Room enum from kSpa to kDressUp, because buildBuilding and buildHitBoxes
// index this table with the enum value. Reordering either one alone would put a room's hit box
// over another room's picture. The hair salon has no entry, so loops over the table must stop at
// kDressUp.
constexpr RoomPlace kRoomPlaces[] = {
    {"Level_spa_background.png", {409, 605}, {409, 607}},
    {"Level_make1_background.png", {664, 602}, {672, 603}},
    {"Level_make2_background.png", {402, 361}, {406, 362}},
    {"Level_dressup_background.png", {663, 362}, {663, 360}},
};
constexpr int kRoomBackgroundZ = 1;
constexpr int kHitBoxZ = 50;
constexpr float kHitBoxScale = 0.9f;

constexpr int kHairSalonZ = 11;
constexpr Vec2 kHairSalonHouse{413, 98};

// A tool that tilts to an angle and back, then rests.
struct Tilt {
    const char* file;
    Vec2 at;
    int z;
    float angle;
    float rest;
};

// Both turns go to absolute angles, so the tool ends each pass at 0 and no error builds up. A pass
// lasts one second plus the rest: tiltLoop(7, 3) repeats every 4 s.
Action* tiltLoop(float angle, float rest) {
    return RepeatForever::create(Sequence::create(
        {RotateTo::create(0.5f, angle), RotateTo::create(0.5f, 0), DelayTime::create(rest)}));
}

// Moves by `away` and back, then waits 5 s.
Action* slideLoop(Vec2 away, float out, float back) {
    // The second move is the exact negative of the first, so a pass adds up to zero and the sprite
    // stays around the place addSprite gave it. With out 2 and back 0.5 a pass takes 7.5 s.
    return RepeatForever::create(Sequence::create(
        {MoveBy::create(out, away), MoveBy::create(back, Vec2(-away.x, -away.y)), DelayTime::create(5)}));
}

// The jump has no displacement, so the three hops land where they started. The duration covers all
// three together: hopLoop(2, 4) hops for 2 s and rests for 4 s.
Action* hopLoop(float duration, float rest) {
    return RepeatForever::create(
        Sequence::create({JumpBy::create(duration, Vec2(), 5, 3), DelayTime::create(rest)}));
}

// A design length along y in points.
float dy(float designLength) { return designLength * design::ry(); }
float dx(float designLength) { return designLength * design::rx(); }

}  // namespace

// Takes design coordinates and converts them here, so callers must not scale the point first. The
// sprite becomes a child of the layer, and the returned pointer lets a caller chain runAction or
// replace the default scale.
Sprite* Level_Screen::addSprite(const char* file, Vec2 designPoint, int z) {
    auto* sprite = Sprite::create(file);
    sprite->setPosition(design::point(designPoint.x, designPoint.y));
    sprite->setScale(design::rx(), design::ry());
    addChild(sprite, z);
    return sprite;
}

void Level_Screen::buildSky() {
    auto* background = Sprite::create("Level_iphone_background.png");
    background->setPosition(design::point(512, 385));
    addChild(background, 0);

    auto* sky = ParticleSystem::create("SkyParticle.plist");
    sky->setPosition(design::point(512, 684));
    addChild(sky, 0);

    // Each cloud keeps the numbers it drew here for the whole visit.
    auto& random = Random::instance();
    const float rx = design::rx();
    const float ry = design::ry();
    for (int i = 0; i < kCloudCount; ++i) {
        // The remainder is 0 to 5, so the wait is 5 to 10 s. In the same way both heights fall in
        // 630 to 740, and the mask gives crossings of 25 to 40 s.
        const uint32_t wait = random.next() % 6 + 5;
        const uint32_t fromY = random.next() % 111 + 630;
        const uint32_t crossing = (random.next() & 15) + 25;
        const uint32_t toY = random.next() % 111 + 630;
        auto* cloud = Sprite::create("Level_cloud.png");
        // The loop opens with its wait, so the cloud is parked far outside the view until Place
        // first puts it at the left edge. Without this it would stand in view at its default
        // position for those seconds.
        cloud->setPosition(Vec2(10000, 10000));
        cloud->setScale(rx, ry);
        addChild(cloud, 0);
        // A crossing covers 1400 design units, from -200 to 1200, at 56 units a second for the
        // shortest time and 35 for the longest. On later passes the cloud waits at the right end,
        // beyond the design width, before it is placed on the left again.
        cloud->runAction(RepeatForever::create(Sequence::create({
            DelayTime::create(static_cast<float>(wait)),
            FadeIn::create(0),
            Place::create(Vec2(-200 * rx, static_cast<float>(fromY) * ry)),
            MoveTo::create(static_cast<float>(crossing), Vec2(1200 * rx, static_cast<float>(toY) * ry)),
        })));
        clouds_.push_back(cloud);
    }
}

void Level_Screen::buildBuilding() {
    addSprite("Level_building.png", {553, 409}, 2);
    addSprite("Level_building_up.png", {533, 486}, 10);

    addSprite("Level_lift.png", {835, 225}, 5);
    liftInside_ = addSprite("Level_lift_in.png", {837, 133}, 4);
    // One round takes 18 s: the cabin waits 2 s below, rises for 3 s, stays up for 10 s and comes
    // down in 3 s. It first leaves from x 837, but later rounds run between 830 and 833, since
    // both moves have absolute targets.
    liftInside_->runAction(RepeatForever::create(Sequence::create({
        DelayTime::create(2),
        MoveTo::create(3, design::point(830, 291)),
        DelayTime::create(10),
        MoveTo::create(3, design::point(833, 133)),
    })));

    // The backgrounds double as the rooms' bounce sprites. The hair salon is outside this range,
    // so its bounce stays null and users of getRoom must allow for that.
    for (int i = kSpa; i <= kDressUp; ++i) {
        const RoomPlace& place = kRoomPlaces[i];
        rooms_[static_cast<size_t>(i)].bounce = addSprite(place.background, place.backgroundAt, kRoomBackgroundZ);
    }
}

void Level_Screen::buildSpaRoom() {
    const float rx = design::rx();
    const float ry = design::ry();
    auto* princess = addSprite("Level_spa_character.png", {350, 616}, 6);
    // Replaces the full scale addSprite has just set. She stays small for 1 s, then grows and
    // shifts together over 2 s; the sequence has no repeat, so she keeps the final pose.
    princess->setScale(0.7f * rx, 0.7f * ry);
    princess->runAction(Sequence::create({
        DelayTime::create(1),
        Spawn::create({ScaleTo::create(2, rx, ry), MoveTo::create(2, design::point(376, 602))}),
    }));
    addSprite("Level_spa_character_shadow.png", {380, 562}, 3);
    addSprite("Level_spa_table.png", {455, 570}, 5);

    addSprite("Level_spa_tools_1.png", {470, 598}, 5)->runAction(slideLoop(Vec2(dx(-18), 0), 2, 0.5f));
    addSprite("Level_spa_tools_2.png", {505, 592}, 5)->runAction(slideLoop(Vec2(0, dy(14)), 2.5f, 1));

    addSprite("Level_spa_steam.png", {318, 596}, 5);
    addSprite("Level_spa_smoke_1.png", {318, 650}, 5)
        ->runAction(RepeatForever::create(Animate::create(
            Animation::createWithFiles({"Level_spa_smoke_1.png", "Level_spa_smoke_2.png"}, 0.5f))));

    addSprite("Level_spa_kukumber.png", {362, 640}, 5)->runAction(tiltLoop(7, 3));
    // The rest differs by half a second from the slice above, giving passes of 4 and 4.5 s. The
    // two drift apart and fall into step again only after 36 s.
    addSprite("Level_spa_kukumber.png", {392, 640}, 5)->runAction(tiltLoop(7, 3.5f));
    tweezers_ = addSprite("Level_spa_eye_brow_cutter_1.png", {488, 640}, 5);
    tweezers_->runAction(tiltLoop(15, 3));

    addSprite("Level_spa_shower.png", {300, 690}, 6)->runAction(hopLoop(2, 4));
}

void Level_Screen::buildMakeUpRoom() {
    addSprite("Level_make1_character.png", {640, 596}, 2);
    // The last two numbers of an entry are the angle and the rest, handed to tiltLoop. A negative
    // angle leans the tool the other way, and the unequal rests keep the tools from all moving in
    // step.
    const Tilt tilts[] = {
        {"Level_make1_tools-1.png", {728, 642}, 4, 20, 4},
        {"Level_make1_tools-2.png", {756, 604}, 4, 30, 5},
        {"Level_make1_tools-3.png", {722, 566}, 5, -20, 6},
        {"Level_make1_tools-4.png", {588, 560}, 5, 20, 5},
    };
    for (const Tilt& tool : tilts) addSprite(tool.file, tool.at, tool.z)->runAction(tiltLoop(tool.angle, tool.rest));
    addSprite("Level_make1_tools-5.png", {770, 662}, 5)->runAction(hopLoop(3, 4));
}

void Level_Screen::buildStylingRoom() {
    addSprite("Level_make2_character.png", {378, 356}, 5);
    addSprite("Level_make2_table.png", {448, 318}, 6);
    const Tilt tilts[] = {
        {"Level_make2_tools_1.png", {420, 344}, 6, 15, 4},
        {"Level_make2_tools_2.png", {452, 350}, 6, -25, 5},
        {"Level_make2_tools_3.png", {484, 344}, 6, 20, 6},
    };
    for (const Tilt& tool : tilts) addSprite(tool.file, tool.at, tool.z)->runAction(tiltLoop(tool.angle, tool.rest));
    addSprite("Level_make2_hair_6.png", {326, 384}, 6);
}

void Level_Screen::buildDressUpRoom() {
    addSprite("Level_dressup_character.png", {652, 366}, 7);
    addSprite("Level_dressup_character_shadow.png", {652, 292}, 6);
    addSprite("Level_dressup_dress.png", {734, 360}, 6)->runAction(tiltLoop(5, 5));
}

void Level_Screen::buildHitBoxes() {
    const float rx = design::rx();
    const float ry = design::ry();
    for (int i = kSpa; i <= kDressUp; ++i) {
        // File numbers start at 1 while the enum starts at 0: kSpa loads DummyBack1.png and
        // kDressUp loads DummyBack4.png.
        const std::string file = "DummyBack" + std::to_string(i + 1) + ".png";
        auto* box = Sprite::create(file);
        box->setPosition(design::point(kRoomPlaces[i].hitBoxAt.x, kRoomPlaces[i].hitBoxAt.y));
        box->setScale(kHitBoxScale * rx, kHitBoxScale * ry);
        // The box is never drawn, but it keeps its position and scale, which are what a bounding
        // box test needs.
        box->setVisible(false);
        addChild(box, kHitBoxZ);
        rooms_[static_cast<size_t>(i)].hitBox = box;
    }
}

void Level_Screen::buildHairSalon() {
    // Here a visible picture serves as the hit box, unlike the hidden boxes of the other rooms, so
    // moving or resizing it also moves the area that counts as the salon.
    rooms_[kHairSalon].hitBox = addSprite("house2.png", kHairSalonHouse, kHairSalonZ);
    addSprite("house1.png", kHairSalonHouse, kHairSalonZ);
    addSprite("Hair_salon_chair.png", {318, 86}, kHairSalonZ);

    // The face and the swinging hand sit on the body, in its own space.
    auto* body = addSprite("hair_salon_body.png", {318, 112}, kHairSalonZ);
    const Size bodySize = body->getContentSize();
    auto* face = Sprite::create("face1.png");
    // Fractions of the body's unscaled size place the children in its own space: a body of 100 by
    // 200 would put the face at (50, 170). The children inherit the body's scale, so applying
    // design::rx() or ry() here would scale them twice.
    face->setPosition(Vec2(bodySize.width * 0.5f, bodySize.height * 0.85f));
    body->addChild(face);
    auto* hand = Sprite::create("hand.png");
    hand->setPosition(Vec2(bodySize.width * 0.8f, bodySize.height * 0.5f));
    body->addChild(hand);
    hand->runAction(RepeatForever::create(Sequence::create({RotateTo::create(0.5f, 10), RotateTo::create(0.5f, 0)})));

    addSprite("comb.png", {508, 138}, kHairSalonZ)
        ->runAction(RepeatForever::create(Sequence::create({
            DelayTime::create(4),
            MoveBy::create(1, Vec2(0, dy(-22))),
            MoveBy::create(0.5f, Vec2(0, dy(22))),
        })));
    // No action is started here; the pointer is kept so that the frame animation can be added
    // later.
    scissors_ = addSprite("scissor1.png", {530, 104}, kHairSalonZ);
}
