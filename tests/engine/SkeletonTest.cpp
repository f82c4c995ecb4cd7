/*
 * Checks skeletal animation from text to drawn quads, in three stages. Skeleton JSON and atlas
 * text are first parsed into a SkeletonData, with the log captured to prove what gets reported. A
 * SkeletonPose then shares that data and is stepped in fixed frames, and the tests read back bone
 * rotations, world positions and slot attachments. Last, a SkeletonAnimation node runs in a scene
 * and its quads are recorded. Expected values come from hand arithmetic on frame counts, so they
 * depend on the step length and on the puppet fixture's keys.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/SkeletonAnimation.h"
#include "tarnel/scene/SkeletonAtlas.h"
#include "tarnel/scene/SkeletonData.h"
#include "tarnel/scene/SkeletonLoader.h"
#include "tarnel/scene/SkeletonPose.h"

namespace tarnel {
namespace {

constexpr float kStep = 1.0f / 60;
const std::string kFixtures = std::string(BELVARO_TEST_FIXTURES) + "/skeleton/";

// Redirects the log into a vector for as long as the object lives, then puts the earlier sink
// back. Declare it before the call whose lines are wanted. The sink holds this object's address,
// so the object must stay where it was built.
struct CapturedLog {
    std::vector<std::string> lines;
    // Installing the sink is this member's initializer, and it keeps the sink that was replaced.
    // It has to stay below the vector, because members are built in declaration order and the
    // lambda writes into the vector.
    LogSink previous = setLogSink([this](const std::string& line) { lines.push_back(line); });
    ~CapturedLog() { setLogSink(previous); }
};

// Reads the raw bytes of a fixture. A file that can't be opened gives an empty string, so the
// failure shows up later, in the parser's result.
std::string readFixture(const std::string& name) {
    std::ifstream in(kFixtures + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// On a parse failure this records a test failure but still returns a non-null, empty skeleton.
// ASSERT_TRUE can't be used here, since it needs a function that returns void.
std::shared_ptr<const SkeletonData> puppet() {
    auto data = parseSkeleton(readFixture("puppet.json"), readFixture("puppet.atlas"), "puppet.json");
    EXPECT_TRUE(data);
    return std::make_shared<const SkeletonData>(data ? std::move(*data) : SkeletonData{});
}

void run(SkeletonPose& pose, int frames) {
    for (int i = 0; i < frames; ++i) pose.update(kStep);
}

// The index from the lookup is used unchecked, so the bone must exist in the skeleton.
float rotationOf(const SkeletonPose& pose, const char* bone) {
    return pose.bones()[static_cast<size_t>(pose.data().findBone(bone))].rotation;
}

// Maps a point in the bone's own space to skeleton space. The default point is zero, which gives
// the bone's origin.
Vec2 worldOf(const SkeletonPose& pose, const char* bone, Vec2 local = {}) {
    return pose.bones()[static_cast<size_t>(pose.data().findBone(bone))].world.apply(local);
}

// A slot showing nothing has a null attachment, reported here as an empty string.
std::string attachmentOf(const SkeletonPose& pose, const char* slot) {
    const RegionAttachment* a = pose.slots()[static_cast<size_t>(pose.data().findSlot(slot))].attachment;
    return a ? a->name : "";
}

// --- Reading --------------------------------------------------------------------------------

TEST(SkeletonData, FixtureReadsBonesSlotsSkinAndAnimations) {
    // Installed before the load so that a single warning while parsing the good fixture fails the
    // test.
    CapturedLog log;
    auto data = puppet();
    EXPECT_TRUE(log.lines.empty());
    ASSERT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->bones[0].parent, data->findBone("body"));  // a parent named after its child
    ASSERT_EQ(data->boneOrder.size(), 3u);
    std::vector<int> placed;
    // World transforms build on the parent's, so a parent must come earlier in the order than its
    // children. The bone list itself doesn't guarantee that here, as bone 0 has a parent further
    // down.
    for (int bone : data->boneOrder) {
        const int parent = data->bones[static_cast<size_t>(bone)].parent;
        // A negative parent marks a root, which has nothing to wait for.
        if (parent >= 0) {
            EXPECT_NE(std::find(placed.begin(), placed.end(), parent), placed.end());
        }
        placed.push_back(bone);
    }
    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[1].color, (Color4F{1, 0, 0, 128.0f / 255}));
    const SkinData* skin = data->defaultSkin();
    ASSERT_TRUE(skin);
    // The skin is searched by slot and attachment name, while the region has a name of its own:
    // "arm_up" leads to the atlas region "arm_raised".
    const RegionAttachment* raised = skin->find(data->findSlot("arm"), "arm_up");
    ASSERT_TRUE(raised);
    EXPECT_EQ(data->atlas.regions[static_cast<size_t>(raised->region)].name, "arm_raised");
    ASSERT_TRUE(data->findAnimation("hop"));
    EXPECT_FLOAT_EQ(data->findAnimation("hop")->duration, 1);
}

TEST(SkeletonData, ScaleStretchesLengthsAndPositionsOnly) {
    // The last argument is the scale. At 2 the arm's x of 20 becomes 40 and its length of 30
    // becomes 60, while its scale factor is a ratio and stays 1.
    auto data = parseSkeleton(readFixture("puppet.json"), readFixture("puppet.atlas"), "puppet.json", 2);
    ASSERT_TRUE(data);
    const BoneData& arm = data->bones[static_cast<size_t>(data->findBone("arm"))];
    EXPECT_FLOAT_EQ(arm.x, 40);
    EXPECT_FLOAT_EQ(arm.length, 60);
    EXPECT_FLOAT_EQ(arm.scaleX, 1);
}

TEST(SkeletonData, NewerArraySkinFormReadsLikeTheOlderOne) {
    // Here skins are an array of objects with a name and an attachments member; the older form is
    // an object keyed by skin name. The "path" entry picks the region, so attachment "a" uses
    // region "body".
    const std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"a"}],
        "skins":[{"name":"default","attachments":{"s":{"a":{"path":"body","width":8,"height":4}}}}]})";
    auto data = parseSkeleton(json, readFixture("puppet.atlas"), "array-skin");
    ASSERT_TRUE(data);
    const RegionAttachment* a = data->defaultSkin()->find(0, "a");
    ASSERT_TRUE(a);
    EXPECT_FLOAT_EQ(a->width, 8);
    EXPECT_EQ(data->atlas.regions[static_cast<size_t>(a->region)].name, "body");
}

TEST(SkeletonData, AttachmentWithoutAtlasRegionIsSkippedWithALogLine) {
    // Neither attachment gives a path, so its own name is looked up in the atlas. "body" is there
    // and "gone" is not, and losing one attachment must not fail the whole skeleton.
    const std::string json = R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root"}],
        "skins":{"default":{"s":{"gone":{}, "body":{}}}}})";
    CapturedLog log;
    auto data = parseSkeleton(json, readFixture("puppet.atlas"), "skip");
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->defaultSkin()->find(0, "gone"));
    EXPECT_TRUE(data->defaultSkin()->find(0, "body"));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("gone"), std::string::npos);
}

// One input that must be refused; the first field only labels the failure message.
struct BrokenCase {
    const char* what;
    std::string json;
    std::string atlas;
};

TEST(SkeletonData, BrokenSkeletonsGiveNothingAndOneLogLine) {
    const std::string atlas = readFixture("puppet.atlas");
    // Each row breaks one side only: bad JSON comes with the good atlas, and a bad atlas with a
    // minimal valid skeleton. In the region outside its page, for example, 4 + 8 = 12 passes the
    // page's edge at 8.
    const BrokenCase cases[] = {
        {"malformed JSON", R"({"bones":[{"name":"root"})", atlas},
        {"top level array", R"([{"name":"root"}])", atlas},
        {"no bones", R"({"bones":[]})", atlas},
        {"missing parent", R"({"bones":[{"name":"root"},{"name":"arm","parent":"torso"}]})", atlas},
        {"cyclic parents", R"({"bones":[{"name":"a","parent":"b"},{"name":"b","parent":"a"}]})", atlas},
        {"own parent", R"({"bones":[{"name":"a","parent":"a"}]})", atlas},
        {"duplicate bone", R"({"bones":[{"name":"a"},{"name":"a"}]})", atlas},
        {"bone name not text", R"({"bones":[{"name":7}]})", atlas},
        {"slot on a missing bone", R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"hip"}]})", atlas},
        {"atlas without pages", R"({"bones":[{"name":"root"}]})", ""},
        {"atlas property before a page", R"({"bones":[{"name":"root"}]})", "size: 4,4\n"},
        {"atlas bad number", R"({"bones":[{"name":"root"}]})", "p.png\nsize: 64,64\nr\n  xy: 1, x\n  size: 2, 2\n"},
        {"atlas region outside its page", R"({"bones":[{"name":"root"}]})", "p.png\nsize: 8,8\nr\n  bounds: 4, 4, 8, 8\n"},
        {"atlas region without size", R"({"bones":[{"name":"root"}]})", "p.png\nr\n  xy: 0, 0\n"},
    };
    for (const BrokenCase& broken : cases) {
        // A fresh capture per row keeps the count to that row's lines, and its destructor restores
        // the sink before the next row installs its own.
        CapturedLog log;
        EXPECT_FALSE(parseSkeleton(broken.json, broken.atlas, "broken.json")) << broken.what;
        EXPECT_EQ(log.lines.size(), 1u) << broken.what;
    }
}

TEST(SkeletonAtlas, BothRegionSpellingsAndRotatedCoordinates) {
    auto atlas = parseAtlas(readFixture("puppet.atlas"), "puppet.atlas");
    ASSERT_TRUE(atlas);
    ASSERT_EQ(atlas->pages.size(), 1u);
    EXPECT_EQ(atlas->pages[0].size, Size(64, 64));
    const AtlasRegion* raised = atlas->findRegion("arm_raised");
    ASSERT_TRUE(raised);
    EXPECT_EQ(raised->position, Vec2(32, 32));
    EXPECT_EQ(raised->original, Size(30, 10));
    // "arm" is 30 x 10 upright, packed 10 wide and 30 high at (32, 0) turned a quarter counter-clockwise:
    // its upright top-left corner lands at the packed box's bottom-left.
    const AtlasRegion* arm = atlas->findRegion("arm");
    ASSERT_TRUE(arm);
    EXPECT_TRUE(arm->rotated);
    // The packed box spans x 32 to 42 and y 0 to 30. The upright top-right corner lands on its
    // top-left (32, 0) and the bottom-right on its top-right (42, 0). Dividing by 64 is exact in
    // floating point, so plain equality works.
    const RegionUVs uv = regionUVs(*arm, atlas->pages[0].size);
    EXPECT_EQ(uv.tl, Vec2(32.0f / 64, 30.0f / 64));
    EXPECT_EQ(uv.tr, Vec2(32.0f / 64, 0));
    EXPECT_EQ(uv.br, Vec2(42.0f / 64, 0));
}

// Points file lookup at the fixtures for each test, then undoes it. Cache, pool and search paths
// are process-wide, so anything left behind would reach the next test.
class SkeletonFiles : public ::testing::Test {
protected:
    void SetUp() override { FileUtils::instance().setSearchPaths({BELVARO_TEST_FIXTURES}); }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        AutoreleasePool::instance().clear();  // no frame ran to drain it
        FileUtils::instance().reset();
    }
};

TEST_F(SkeletonFiles, LoadingChecksEveryPagePicture) {
    auto data = loadSkeleton("skeleton/puppet.json", "skeleton/puppet.atlas");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->atlas.pages[0].path, "skeleton/puppet.png");
    // The page's path is also its key in the texture cache, so finding it there shows that loading
    // fetched the picture and didn't just parse the text.
    EXPECT_TRUE(TextureCache::instance().textureForKey("skeleton/puppet.png"));
}

TEST_F(SkeletonFiles, UnloadableFilesGiveNothingAndSayWhich) {
    struct Case {
        std::string json, atlas, named;
    };
    // In the first row both named files exist and the page picture is what can't be loaded, so the
    // message must name the picture and not the atlas.
    const Case cases[] = {
        {"skeleton/puppet.json", "skeleton/missing_page.atlas", "skeleton/nowhere.png"},
        {"skeleton/absent.json", "skeleton/puppet.atlas", "skeleton/absent.json"},
        {"skeleton/puppet.json", "skeleton/absent.atlas", "skeleton/absent.atlas"},
    };
    for (const Case& c : cases) {
        CapturedLog log;
        EXPECT_FALSE(loadSkeleton(c.json, c.atlas)) << c.named;
        ASSERT_FALSE(log.lines.empty());
        // Only the last line has to name the file, which leaves room for earlier lines about the
        // same failure.
        EXPECT_NE(log.lines.back().find(c.named), std::string::npos) << log.lines.back();
    }
}

// --- Playing --------------------------------------------------------------------------------

TEST(SkeletonPose, RotateTimelineInterpolatesAndMovesChildBones) {
    SkeletonPose pose(puppet());
    ASSERT_TRUE(pose.setAnimation(0, "wave", false));
    // Wave turns the arm from 0 to 90 degrees over 1 s, so 30 frames reach 45.
    run(pose, 30);
    EXPECT_NEAR(rotationOf(pose, "arm"), 45, 1e-3);
    // The arm's origin: body at (0, 10), arm at (20, 40) on it. Its tip 10 along it, turned 45 degrees.
    EXPECT_TRUE(worldOf(pose, "arm").fuzzyEquals(Vec2(20, 50), 1e-4f));
    // A point 10 along a bone turned 45 degrees moves by 10 × cos 45° = 7.0711 on both axes.
    EXPECT_TRUE(worldOf(pose, "arm", Vec2(10, 0)).fuzzyEquals(Vec2(20 + 7.0711f, 50 + 7.0711f), 1e-3f));
    run(pose, 60);
    EXPECT_NEAR(rotationOf(pose, "arm"), 90, 1e-3);  // not looping: holds the last frame
}

TEST(SkeletonPose, LoopingAnimationWrapsAround) {
    SkeletonPose pose(puppet());
    pose.setAnimation(0, "wave", true);
    // 75 frames are 1.25 s, which wraps to 0.25 s into the second pass: 90 × 0.25 = 22.5 degrees.
    run(pose, 75);
    EXPECT_NEAR(rotationOf(pose, "arm"), 22.5, 1e-2);
}

TEST(SkeletonPose, SwitchingAnimationOnATrackReplacesItAndSteppedKeysHold) {
    SkeletonPose pose(puppet());
    pose.setAnimation(0, "wave", true);
    run(pose, 30);
    pose.setAnimation(0, "hop", false);
    EXPECT_EQ(pose.getCurrent(0)->animation->name, "hop");
    // At 0.25 s hop is halfway to its 0.5 s key, where the root is 20 up, hence 10. The 30 frames
    // after that reach 0.75 s, inside the stepped stretch.
    run(pose, 15);
    EXPECT_FLOAT_EQ(rotationOf(pose, "arm"), 0);  // wave no longer applies
    EXPECT_NEAR(worldOf(pose, "root").y, 10, 1e-3);   // linear towards the 0.5 s key
    EXPECT_EQ(attachmentOf(pose, "arm"), "arm");
    run(pose, 30);
    EXPECT_NEAR(worldOf(pose, "root").y, 20, 1e-3);   // stepped: holds until the next key
    EXPECT_EQ(attachmentOf(pose, "arm"), "arm_up");
}

TEST(SkeletonPose, QueuedAnimationStartsWhenThePreviousOneHasPlayedThrough) {
    SkeletonPose pose(puppet());
    pose.setAnimation(0, "wave", false);
    // A delay of 0 means the end of the animation before it, not at once. Wave lasts 1 s, so frame
    // 59 still plays it and frame 60 switches; 15 frames later hop stands at 0.25 s, so it began
    // from its own start.
    pose.addAnimation(0, "hop", false, 0);
    run(pose, 59);
    EXPECT_EQ(pose.getCurrent(0)->animation->name, "wave");
    run(pose, 1);
    EXPECT_EQ(pose.getCurrent(0)->animation->name, "hop");
    run(pose, 15);
    EXPECT_NEAR(worldOf(pose, "root").y, 10, 1e-2);
}

TEST(SkeletonPose, QueuedAfterALongLoopStartsAtTheEndOfThePassInPlay) {
    SkeletonPose pose(puppet());
    pose.setAnimation(0, "wave", true);
    run(pose, 150);  // two and a half passes
    // At 2.5 s the loop's current pass ends at 3 s, 30 frames on. Counting from the end of the
    // first pass would switch straight away.
    pose.addAnimation(0, "hop", false, 0);
    run(pose, 29);
    EXPECT_EQ(pose.getCurrent(0)->animation->name, "wave");
    run(pose, 1);
    EXPECT_EQ(pose.getCurrent(0)->animation->name, "hop");
}

TEST(SkeletonPose, ClearingTracksAndSetupPoseReturnToTheSetup) {
    SkeletonPose pose(puppet());
    pose.setAnimation(0, "wave", false);
    // Tracks apply together: wave on track 0 turns the arm while hop on track 1 swaps its picture.
    pose.setAnimation(1, "hop", false);
    run(pose, 40);
    EXPECT_GT(rotationOf(pose, "arm"), 0);
    EXPECT_EQ(attachmentOf(pose, "arm"), "arm_up");
    // Takes effect at once, without an update, and leaves the tracks alone, so the next update
    // poses the arm again.
    pose.setToSetupPose();
    EXPECT_FLOAT_EQ(rotationOf(pose, "arm"), 0);
    EXPECT_EQ(attachmentOf(pose, "arm"), "arm");
    run(pose, 1);
    EXPECT_GT(rotationOf(pose, "arm"), 0);  // the tracks still play
    pose.clearTrack(1);
    run(pose, 1);
    // With track 1 gone nothing sets the attachment, and the update falls back to the setup value
    // and doesn't keep the last one shown.
    EXPECT_EQ(attachmentOf(pose, "arm"), "arm");
    pose.clearTracks();
    run(pose, 1);
    EXPECT_FLOAT_EQ(rotationOf(pose, "arm"), 0);
    EXPECT_FALSE(pose.getCurrent(0));
}

TEST(SkeletonPose, TimeScaleSpeedsPlayingUp) {
    SkeletonPose pose(puppet());
    pose.setTimeScale(2);
    pose.setAnimation(0, "wave", false);
    // 15 frames at double speed are 0.5 s of animation, halfway through the turn.
    run(pose, 15);
    EXPECT_NEAR(rotationOf(pose, "arm"), 45, 1e-3);
}

TEST(SkeletonPose, RotationTurnsTheShortWayBetweenKeys) {
    // From 350 to 10 the short way is 20 degrees forward, passing 360 at the midpoint. Plain
    // interpolation of the numbers would give 180.
    const std::string json = R"({"bones":[{"name":"root","rotation":0}],
        "animations":{"turn":{"bones":{"root":{"rotate":[{"time":0,"angle":350},{"time":1,"angle":10}]}}}}})";
    auto data = parseSkeleton(json, readFixture("puppet.atlas"), "turn");
    ASSERT_TRUE(data);
    SkeletonPose pose(std::make_shared<const SkeletonData>(std::move(*data)));
    pose.setAnimation(0, "turn", false);
    run(pose, 30);
    // Zero may come out as 360 or slightly below, so the angle is brought under 360 and its
    // distance to the nearer end is measured: 359.99 counts as 0.01.
    const float angle = std::fmod(rotationOf(pose, "root") + 360, 360.0f);
    EXPECT_NEAR(std::min(angle, 360 - angle), 0, 1e-2);
}

TEST(SkeletonPose, UnknownAnimationLogsOnceAndChangesNothing) {
    SkeletonPose pose(puppet());
    pose.setAnimation(0, "wave", true);
    CapturedLog log;
    EXPECT_FALSE(pose.setAnimation(0, "dance", true));
    EXPECT_FALSE(pose.addAnimation(0, "dance", false, 0));
    // Two refused requests for the same name share one line, so asking again each frame doesn't
    // flood the log.
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(pose.getCurrent(0)->animation->name, "wave");
}

TEST(SkeletonPose, AttachmentCornersFollowTheBone) {
    SkeletonPose pose(puppet());
    // A step of zero poses the bones without advancing time.
    pose.update(0);
    Vec2 corners[4];
    ASSERT_TRUE(pose.attachmentCorners(pose.data().findSlot("arm"), corners));
    // Arm picture 30 x 10, centred 15 along the arm bone at (20, 50).
    EXPECT_TRUE(corners[0].fuzzyEquals(Vec2(20, 45), 1e-4f));
    EXPECT_TRUE(corners[3].fuzzyEquals(Vec2(50, 55), 1e-4f));
}

// --- The node ---------------------------------------------------------------------------------

using test::QuadRecorder;

class SkeletonAnimationTest : public test::FixtureFilesTest {};

TEST_F(SkeletonAnimationTest, PlaysWhileRunningAndDrawsEachAttachmentFromItsPage) {
    auto* puppet = SkeletonAnimation::createWithFile("skeleton/puppet.json", "skeleton/puppet.atlas");
    ASSERT_FALSE(puppet->isEmpty());
    puppet->setPosition(Vec2(100, 0));
    ASSERT_TRUE(puppet->setAnimation(0, "wave", false));
    runSceneWith(puppet);
    stepFrames(30);
    EXPECT_NEAR(rotationOf(*puppet->pose(), "arm"), 45, 1e-3);

    // Straightens the arm so the corners below are plain sums. No frame may run before the visit,
    // or wave would turn it again.
    puppet->setToSetupPose();
    QuadRecorder recorder;
    puppet->visit(recorder, AffineTransform::identity());
    ASSERT_EQ(recorder.batches.size(), 1u);  // both regions share one page
    EXPECT_EQ(recorder.batches[0].texture, TextureCache::instance().textureForKey("skeleton/puppet.png"));
    ASSERT_EQ(recorder.batches[0].quads.size(), 2u);
    const Quad& arm = recorder.batches[0].quads[1];  // slots draw in order: body, then arm
    // The node's position is added to the skeleton's own coordinates: 100 + 20 = 120 across, 0 +
    // 55 = 55 up.
    EXPECT_NEAR(arm.bl.x, 120, 1e-3);
    EXPECT_NEAR(arm.tr.y, 55, 1e-3);
    EXPECT_EQ(arm.bl.color.a, 128);  // the arm slot is half transparent red
    // The slot's red is full, yet 128 is expected because vertex colours are multiplied by alpha:
    // 255 × 128/255 = 128.
    EXPECT_EQ(arm.bl.color.r, 128);
    EXPECT_EQ(arm.bl.color.g, 0);
}

TEST_F(SkeletonAnimationTest, TimeScaleAndTracksPassThrough) {
    auto* puppet = SkeletonAnimation::createWithFile("skeleton/puppet.json", "skeleton/puppet.atlas");
    puppet->setTimeScale(0.5f);
    puppet->setAnimation(0, "wave", true);
    puppet->addAnimation(0, "hop", false);
    runSceneWith(puppet);
    // 60 frames at half speed are 0.5 s of animation, so the arm is at 45 degrees and the queued
    // hop still waits for wave's pass to end at 1 s.
    stepFrames(60);
    EXPECT_NEAR(rotationOf(*puppet->pose(), "arm"), 45, 1e-3);
    EXPECT_EQ(puppet->getCurrent(0)->animation->name, "wave");
    puppet->clearTracks();
    stepFrames(1);
    EXPECT_FALSE(puppet->getCurrent(0));
    EXPECT_FLOAT_EQ(rotationOf(*puppet->pose(), "arm"), 0);
}

// A failed load still returns a node, so callers test isEmpty() and not the pointer. Such a node
// refuses animations, and it can be stepped and visited but draws nothing.
TEST_F(SkeletonAnimationTest, UnloadableSkeletonGivesAnEmptyNode) {
    auto* broken = SkeletonAnimation::createWithFile("skeleton/puppet.json", "skeleton/missing_page.atlas");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->isEmpty());
    EXPECT_TRUE(hasLogContaining("nowhere.png"));
    EXPECT_FALSE(broken->setAnimation(0, "wave", true));
    runSceneWith(broken);
    stepFrames(5);
    QuadRecorder recorder;
    broken->visit(recorder, AffineTransform::identity());
    EXPECT_TRUE(recorder.batches.empty());
}

}  // namespace
}  // namespace tarnel
