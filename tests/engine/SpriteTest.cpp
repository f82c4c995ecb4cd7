// Sprites and sprite batches: missing pictures, texture swaps, the quad they hand the renderer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "TestSupport.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/TextureCache.h"
#include "tarnel/scene/Sprite.h"
#include "tarnel/scene/SpriteBatchNode.h"

using namespace tarnel;
using tarnel::test::EngineTest;

namespace {

using tarnel::test::QuadRecorder;
using tarnel::test::whiteImage;

// Adds a temporary folder of pictures to the shared engine fixture, so names like "small.png" go
// the normal way through the file search and the texture cache. The recorder stands in for the
// renderer and keeps what a visit submits.
class SpriteTest : public EngineTest {
protected:
    // The search paths are saved before the folder is added, so TearDown can put back exactly what
    // was there. The cache is emptied because it is one shared instance: a "small.png" left by
    // another test would be returned instead of the file written here.
    void SetUp() override {
        EngineTest::SetUp();
        previousSearchPaths = FileUtils::instance().getSearchPaths();
        FileUtils::instance().addSearchPath(folder.str());
        TextureCache::instance().removeAllTextures();
        // The two pictures differ in both width and height, so a content size alone tells which
        // one a sprite shows.
        writePng("small.png", 8, 4);
        writePng("wide.png", 16, 8);
    }
    // Undoes SetUp in reverse, with the base class last so that its log and trace sinks stay in
    // place until the textures are gone.
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        FileUtils::instance().setSearchPaths(previousSearchPaths);
        EngineTest::TearDown();
    }

    // A failed ASSERT returns from this helper alone, not from the calling SetUp, and needs the
    // function to return void.
    void writePng(const std::string& name, int width, int height) {
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(encodePng(whiteImage(width, height), bytes));
        folder.write(name, bytes);
    }

    tarnel::testing::TempDir folder;
    std::vector<std::string> previousSearchPaths;
    QuadRecorder recorder;
};

TEST_F(SpriteTest, MissingPictureGivesAnEmptySpriteAndOneLogLine) {
    Sprite* sprite = Sprite::create("no_such_hat.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
    EXPECT_EQ(logLinesContaining("no_such_hat.png"), 1u);

    // The recorder keeps one batch per submitQuads call, so an empty list means that no call came
    // at all, not even one with zero quads.
    sprite->visit(recorder, AffineTransform::identity());
    EXPECT_TRUE(recorder.batches.empty());
}

TEST_F(SpriteTest, SettingATextureShowsTheWholeNewPicture) {
    Sprite* sprite = Sprite::create("small.png");
    ASSERT_EQ(sprite->getContentSize(), Size(8, 4));
    // Narrows the sprite to the left half first. If setTexture kept the old rectangle, the size
    // below would stay 4 x 4 instead of becoming 16 x 8.
    sprite->setTextureRect(Rect(0, 0, 4, 4));

    sprite->setTexture("wide.png");
    EXPECT_EQ(sprite->getContentSize(), Size(16, 8));
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
    sprite->visit(recorder, AffineTransform::identity());
    ASSERT_EQ(recorder.batches.size(), 1u);
    const Quad& q = recorder.batches[0].quads.at(0);
    // v runs downwards from the top row, so a whole picture has (0, 1) at its bottom left and (1,
    // 0) at its top right.
    EXPECT_EQ(Vec2(q.bl.u, q.bl.v), Vec2(0, 1));
    EXPECT_EQ(Vec2(q.tr.u, q.tr.v), Vec2(1, 0));

    sprite->setTexture("also_missing.png");
    EXPECT_EQ(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(0, 0));
}

TEST_F(SpriteTest, DrawsOneQuadInWorldSpaceWithItsOwnOpacityAndTint) {
    Node* parent = Node::create();
    parent->setPosition(Vec2(10, 20));
    parent->setScale(2);
    parent->setOpacity(40);  // not passed on
    Sprite* sprite = Sprite::createWithTexture(tarnel::test::whiteTexture(10, 10));
    sprite->setPosition(Vec2(100, 50));
    sprite->setOpacity(128);
    sprite->setColor(Color3B{255, 0, 0});
    parent->addChild(sprite);

    parent->visit(recorder, AffineTransform::identity());
    ASSERT_EQ(recorder.batches.size(), 1u);
    EXPECT_EQ(recorder.batches[0].blend, BlendFunc::premultiplied());
    ASSERT_EQ(recorder.batches[0].quads.size(), 1u);
    const Quad& q = recorder.batches[0].quads[0];
    // Centre (100, 50) in the parent, 10 x 10, parent scaled 2 from (10, 20).
    EXPECT_EQ(Vec2(q.bl.x, q.bl.y), Vec2(200, 110));
    // The corners lie 5 from the centre: (95, 45) and (105, 55) in the parent. Doubled and moved
    // by (10, 20) they become (200, 110) and (220, 130).
    EXPECT_EQ(Vec2(q.tr.x, q.tr.y), Vec2(220, 130));
    // The tint is premultiplied by the sprite's own opacity: red 255 * 128 / 255 = 128. The
    // parent's 40 would have lowered both numbers. The outer parentheses keep the macro from
    // splitting the braces at their commas.
    EXPECT_EQ(q.bl.color, (Color4B{128, 0, 0, 128}));
}

// One combination of flips and the texture coordinate it must put at the quad's bottom left
// corner.
struct FlipCase {
    bool x, y;
    Vec2 bottomLeftUv;
};

class SpriteFlipTest : public SpriteTest, public ::testing::WithParamInterface<FlipCase> {};

TEST_P(SpriteFlipTest, FlipsMirrorTextureCoordinates) {
    // Uses just the right half, so a flip has to mirror inside the rectangle. Mirroring across the
    // whole picture would turn u 0.5 into 0.5 again, where 1 is expected.
    Sprite* sprite = Sprite::createWithTexture(tarnel::test::whiteTexture(20, 10), Rect(10, 0, 10, 10));
    ASSERT_EQ(sprite->getContentSize(), Size(10, 10));
    sprite->setFlippedX(GetParam().x);
    sprite->setFlippedY(GetParam().y);
    const Quad q = sprite->quadFor(AffineTransform::identity());
    EXPECT_EQ(Vec2(q.bl.u, q.bl.v), GetParam().bottomLeftUv);
}

// The right half of a 20 x 10 picture: u runs 0.5..1, v 1 at the bottom row.
INSTANTIATE_TEST_SUITE_P(Sprite, SpriteFlipTest,
                         ::testing::Values(FlipCase{false, false, {0.5f, 1}}, FlipCase{true, false, {1, 1}},
                                           FlipCase{false, true, {0.5f, 0}}, FlipCase{true, true, {1, 0}}));

// Changes build up on one sprite, and the picture is also changed directly, without a call on the
// sprite, so coordinates kept from an earlier step would be caught.
TEST_F(SpriteTest, TextureCoordinatesFollowEveryChangeOfRectFlipAndPicture) {
    Texture2D* picture = tarnel::test::whiteTexture(20, 10);
    Texture2D* other = tarnel::test::whiteTexture(8, 4);
    Sprite* sprite = Sprite::createWithTexture(picture, Rect(10, 0, 10, 10));
    struct Step {
        const char* change;
        std::function<void()> apply;
        Vec2 bottomLeftUv, topRightUv;
    };
    // Applied one after the other; each drawn before the next, so a stale result would show.
    const Step steps[] = {
        {"as created", [] {}, {0.5f, 1}, {1, 0}},
        {"flipped in x", [&] { sprite->setFlippedX(true); }, {1, 1}, {0.5f, 0}},
        {"another rect", [&] { sprite->setTextureRect(Rect(0, 0, 10, 5)); }, {0.5f, 0.5f}, {0, 0}},
        {"the picture grows", [&] { picture->updatePixels(tarnel::test::whiteImage(40, 20)); }, {0.25f, 0.25f}, {0, 0}},
        {"flipped in y", [&] { sprite->setFlippedY(true); }, {0.25f, 0}, {0, 0.25f}},
        {"another picture", [&] { sprite->setTexture(other); }, {1, 0}, {0, 1}},
    };
    // With the rectangle 10 x 5 of a 20 x 10 picture, u and v span 0..0.5, and the flip in x puts
    // 0.5 at the left. Once the picture is 40 x 20 the same rectangle spans 0..0.25. The last step
    // shows the whole new picture but keeps both flips.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.change);
        step.apply();
        const Quad q = sprite->quadFor(AffineTransform::identity());
        EXPECT_EQ(Vec2(q.bl.u, q.bl.v), step.bottomLeftUv);
        EXPECT_EQ(Vec2(q.tr.u, q.tr.v), step.topRightUv);
        // textureCoordsAt takes a place as fractions of the sprite, (0, 0) bottom left to (1, 1)
        // top right, and must agree with the quad, flips included.
        EXPECT_EQ(Vec2(q.bl.u, q.bl.v), sprite->textureCoordsAt(Vec2(0, 0)));
        EXPECT_EQ(Vec2(q.tr.u, q.tr.v), sprite->textureCoordsAt(Vec2(1, 1)));
    }
}

TEST_F(SpriteTest, BatchDrawsItsSpritesInOneCallInZOrder) {
    SpriteBatchNode* batch = SpriteBatchNode::create("small.png", 4);
    ASSERT_NE(batch->getTexture(), nullptr);
    // Sprites at x 100, 200 and 300 get z 2, -1 and 0, so adding order and drawing order differ:
    // 200, 300, 100 is expected.
    const int zs[] = {2, -1, 0};
    for (int i = 0; i < 3; ++i) {
        Sprite* sprite = Sprite::createWithTexture(batch->getTexture());
        // Anchored at its bottom left, a sprite has its x as the quad's left edge. An anchor in
        // the centre would shift it by half the width.
        sprite->setAnchorPoint(Vec2(0, 0));
        sprite->setPosition(Vec2(100.0f * (i + 1), 0));  // x tells which one
        batch->addChild(sprite, zs[i]);
    }
    // A hidden sprite is still a child, so it counts among the 4 below but gives no quad.
    Sprite* hidden = Sprite::createWithTexture(batch->getTexture());
    hidden->setVisible(false);
    batch->addChild(hidden);
    batch->addChild(Sprite::create("wide.png"));  // another picture: refused
    EXPECT_EQ(batch->getChildrenCount(), 4u);
    EXPECT_TRUE(hasLogContaining("sprite batch"));

    // The batch's own position has to reach the quads: the sprite at 200 is drawn at 205.
    batch->setPosition(Vec2(5, 0));
    batch->visit(recorder, AffineTransform::identity());
    ASSERT_EQ(recorder.batches.size(), 1u);
    const auto& quads = recorder.batches[0].quads;
    ASSERT_EQ(quads.size(), 3u);
    EXPECT_EQ(quads[0].bl.x, 205);  // z -1
    EXPECT_EQ(quads[1].bl.x, 305);  // z 0
    EXPECT_EQ(quads[2].bl.x, 105);  // z 2
}

}  // namespace
