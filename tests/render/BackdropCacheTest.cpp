// Which quads count as a backdrop, and when the copy is made, drawn and let go (what the copy
// shows is compared in the shortcut tests).
#include "tarnel/render/gles/BackdropCache.h"

#include "GlesTestSupport.h"

namespace tarnel::rendertest {
namespace {

// Covers the two halves of BackdropCache. keyFor decides from a quad, its texture and the view
// whether the quad is a backdrop at all, and gives no key if not. With a key, use answers once per
// frame whether to draw the quad, build a copy or draw the copy, and endFrame moves the cache on
// to the next frame. A build has to be bracketed by beginBuild and endBuild with the same key.
const BackdropCache::View kView{128, 64, Size(64, 32)};

class BackdropCacheTest : public ::testing::Test {
protected:
    void TearDown() override { AutoreleasePool::instance().clear(); }
};

TEST_F(BackdropCacheTest, OnlyAnUprightQuadOverTheWholeViewIsABackdrop) {
    auto picture = solidTexture({10, 20, 30, 255});
    struct Case {
        const char* name;
        Quad quad;
        BackdropCache::View view;
        bool backdrop;
    };
    // A quad may reach past the view but not fall short of it by even one point. The turned one is
    // refused for its angle, and a view with zeros for its first two numbers has no backdrop even
    // when the quad fills its size.
    const Case cases[] = {
        {"the whole view", quadOver(Rect(0, 0, 64, 32)), kView, true},
        {"past every edge", quadOver(Rect(-5, -3, 80, 40)), kView, true},
        {"a point short on the right", quadOver(Rect(0, 0, 63, 32)), kView, false},
        {"a point short at the top", quadOver(Rect(0, 0, 64, 31)), kView, false},
        {"turned", turnedSquare({32, 16}, 200, 10, {}), kView, false},
        {"no view", quadOver(Rect(0, 0, 64, 32)), {0, 0, Size(64, 32)}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BackdropCache::keyFor(c.quad, *picture, c.view).has_value(), c.backdrop) << c.name;
    }
}

class BackdropCopyTest : public GlesTest {};

TEST_F(BackdropCopyTest, IsMadeWhenTheBackdropRepeatsAndLetGoAfterAFrameWithoutIt) {
    auto picture = solidTexture({10, 20, 30, 255});
    const auto key = BackdropCache::keyFor(quadOver(Rect(0, 0, 64, 32)), *picture, kView);
    // Runs from -1 to 64, so it still covers the view and gets a key, but a different one from the
    // first quad.
    const auto moved = BackdropCache::keyFor(quadOver(Rect(-1, 0, 65, 32)), *picture, kView);
    ASSERT_TRUE(key && moved);
    using Use = BackdropCache::Use;
    BackdropCache cache;
    EXPECT_EQ(cache.use(*key), Use::Quad);
    cache.endFrame();
    // The second frame in a row with the same key is what asks for a copy; a backdrop seen once
    // does not get one.
    EXPECT_EQ(cache.use(*key), Use::Build);
    ASSERT_TRUE(cache.beginBuild(*key));
    cache.endBuild(*key);
    EXPECT_NE(cache.texture(), 0u);
    cache.endFrame();
    EXPECT_EQ(cache.use(*key), Use::Copy);
    cache.endFrame();
    EXPECT_EQ(cache.use(*moved), Use::Quad) << "another backdrop is drawn as it is until it repeats";
    cache.endFrame();
    // The frame before used only the other backdrop, and that alone does not drop the copy.
    EXPECT_EQ(cache.use(*key), Use::Copy) << "the copy still holds the first";
    cache.endFrame();
    cache.endFrame();  // a frame without it
    EXPECT_FALSE(cache.holds(*key));
    EXPECT_EQ(cache.texture(), 0u) << "its texture is freed";
    // Once the copy is let go, the count starts over: the same key is drawn as a quad again before
    // a new copy is built.
    EXPECT_EQ(cache.use(*key), Use::Quad);
}

}  // namespace
}  // namespace tarnel::rendertest
