// Which window quads a later opaque picture hides, without GL: what is left out, what is cut to a
// cover's box, and what never counts as a cover.
#include "tarnel/render/gles/HiddenQuads.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/PlatformTestSupport.h"
#include "tarnel/base/Ref.h"
#include "tarnel/base/RefPtr.h"
#include "tarnel/render/RenderTarget.h"

namespace tarnel {
namespace {

// v is 1 along the bottom edge and 0 along the top, because a picture's first row is its top one.
// The default colour is opaque white, so only the texture or an explicit colour can make a quad
// see-through.
Quad rectQuad(Rect r, Color4B colour = {255, 255, 255, 255}) {
    Quad q;
    q.bl = {r.getMinX(), r.getMinY(), 0, 1, colour};
    q.br = {r.getMaxX(), r.getMinY(), 1, 1, colour};
    q.tl = {r.getMinX(), r.getMaxY(), 0, 0, colour};
    q.tr = {r.getMaxX(), r.getMaxY(), 1, 0, colour};
    return q;
}

// 100 x 100 points on 200 x 200 pixels.
const PixelSpace kSpace{2, 2, 200, 200, 0};

class HiddenQuadsTest : public ::testing::Test {
protected:
    // Empties the pool after each test, once the test's own RefPtrs are gone, so that autoreleased
    // textures don't pile up from one test to the next.
    void TearDown() override { AutoreleasePool::instance().clear(); }

    // The texel counts as already multiplied by its alpha: {100, 50, 25, 128} is a half-clear
    // colour as stored, not one still to be scaled.
    RefPtr<Texture2D> picture(Color4B texel) {
        Image image = testing::solidImage(8, 8, texel);
        image.premultiplied = true;
        return RefPtr<Texture2D>(Texture2D::createWithImage(std::move(image)));
    }
};

TEST_F(HiddenQuadsTest, QuadsWhollyUnderALaterOpaqueUprightPictureOrOutOfViewAreLeftOut) {
    auto opaque = picture({200, 100, 50, 255});
    auto seeThrough = picture({100, 50, 25, 128});
    const Quad under = rectQuad(Rect(30, 30, 20, 20));
    // `hidden` is what is expected of `below`. It comes last and has no default, so each row has
    // to spell out blend and mask to reach it. A {} in a row stands for the type's own default
    // value, not for the initialiser written here.
    struct Case {
        const char* name;
        Quad below;
        Quad cover;
        const Texture2D* coverTexture;
        BlendFunc blend = BlendFunc::premultiplied();
        ColorMask mask = ColorMask::all();
        bool hidden;
    };
    // Only the right side moves up, by one point, so the quad still reaches over all of `under`
    // (30..50 both ways). It fails as a cover for its slant alone, not for lack of area.
    Quad turned = rectQuad(Rect(0, 0, 100, 100));
    turned.br.y += 1;  // no longer upright
    turned.tr.y += 1;
    // The near misses in numbers: 30 + 31 = 61 reaches past the cover's edge at 60. A quad
    // starting at 20.1 points lies at pixel 40.2, less than half a pixel inside the cover's edge
    // at pixel 40. x = 150 is pixel 300 in a window 200 wide. Without blending even a see-through
    // picture replaces what is below, while a vertex alpha of 200, additive blending or an
    // alpha-only mask lets the lower colours show.
    const Case cases[] = {
        {"under an opaque picture", under, rectQuad(Rect(20, 20, 40, 40)), opaque.get(), BlendFunc::premultiplied(), ColorMask::all(), true},
        {"under plain opaque colour", under, rectQuad(Rect(20, 20, 40, 40)), nullptr, BlendFunc::premultiplied(), ColorMask::all(), true},
        {"under a picture drawn without blending", under, rectQuad(Rect(20, 20, 40, 40)), seeThrough.get(),
         BlendFunc::disabled(), {}, true},
        {"reaching past the cover", rectQuad(Rect(30, 30, 31, 20)), rectQuad(Rect(20, 20, 40, 40)), opaque.get(), BlendFunc::premultiplied(), ColorMask::all(), false},
        {"under a cover edge's half pixel", rectQuad(Rect(20.1f, 30, 10, 10)), rectQuad(Rect(20, 20, 40, 40)),
         opaque.get(), BlendFunc::premultiplied(), ColorMask::all(), false},
        {"under a see-through picture", under, rectQuad(Rect(20, 20, 40, 40)), seeThrough.get(), BlendFunc::premultiplied(), ColorMask::all(), false},
        {"under a faded opaque picture", under, rectQuad(Rect(20, 20, 40, 40), {200, 200, 200, 200}), opaque.get(),
         {}, {}, false},
        {"under an additive opaque picture", under, rectQuad(Rect(20, 20, 40, 40)), opaque.get(),
         BlendFunc::additive(), {}, false},
        {"under an opaque picture writing alpha only", under, rectQuad(Rect(20, 20, 40, 40)), opaque.get(), {},
         ColorMask::alphaOnly(), false},
        {"under a turned opaque picture", under, turned, opaque.get(), BlendFunc::premultiplied(), ColorMask::all(), false},
        {"out of the window", rectQuad(Rect(150, 20, 10, 10)), rectQuad(Rect(0, 0, 1, 1)), opaque.get(), BlendFunc::premultiplied(), ColorMask::all(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // find() takes the quads by reference and may cut them in place, so each call gets a fresh
        // list.
        std::vector<Quad> quads = {c.below, c.cover};
        // The last two numbers of a batch are its first quad and its quad count. Batches are
        // listed in drawing order, so the second one lies on top.
        const std::vector<HiddenQuads::Batch> batches = {
            {seeThrough.get(), BlendFunc::premultiplied(), ColorMask::all(), false, 0, 1},
            {c.coverTexture, c.blend, c.mask, false, 1, 1}};
        HiddenQuads hidden;
        hidden.find(batches, quads, kSpace);
        EXPECT_EQ(hidden.keeps(0), !c.hidden);
        EXPECT_TRUE(hidden.keeps(1));
        // Drawn in the other order, nothing covers anything (but what is out of view).
        std::vector<Quad> reversed = {c.cover, c.below};
        const std::vector<HiddenQuads::Batch> later = {{c.coverTexture, c.blend, c.mask, false, 0, 1},
                                                       {seeThrough.get(), BlendFunc::premultiplied(), ColorMask::all(), false, 1, 1}};
        // The same object is searched again, so the answers of the first search must not linger
        // into this one.
        hidden.find(later, reversed, kSpace);
        // The name becomes a std::string so that the text is compared; two plain char pointers
        // would compare addresses.
        EXPECT_EQ(hidden.keeps(1), std::string(c.name) != "out of the window");
    }
}

TEST_F(HiddenQuadsTest, UnderATargetOpaqueButForABoxOnlyThatBoxIsDrawnOfAnUprightPicture) {
    // A 64 x 64 target whose alpha is one but for texels 16..32 x 16..32, shown over the whole window.
    RefPtr<RenderTarget> target(RenderTarget::create(64, 64));
    ASSERT_TRUE(target);
    // Nothing is really drawn here, so the test itself states that the target has been drawn and
    // where its alpha may be below one.
    target->getTexture()->markDrawnOnGpu();
    target->getTexture()->setOpaqueOutside(TexelBox{16, 16, 32, 32});
    auto background = picture({10, 20, 30, 255});
    Quad shown = rectQuad(Rect(0, 0, 100, 100));  // rows bottom-up: v runs with y
    // After the swap v is 0 at y = 0 and 1 at y = 100, so texel t lies at t * 100 / 64 points in
    // both directions, and the box 16..32 covers 25..50 points.
    std::swap(shown.bl.v, shown.tl.v);
    std::swap(shown.br.v, shown.tr.v);
    const Quad whole = rectQuad(Rect(0, 0, 100, 100));
    Quad turnedSprite = rectQuad(Rect(5, 5, 10, 10));
    turnedSprite.tl.x += 1;  // not upright: left out or kept whole, never cut
    turnedSprite.tr.x += 1;
    // Against the box at 25..50 points: the second quad (70..80) and the turned one (5..16) lie
    // wholly outside it, and the third (20..40) reaches in from outside. The target's own quad
    // comes last, on top of the four.
    std::vector<Quad> quads = {whole, rectQuad(Rect(70, 70, 10, 10)), rectQuad(Rect(20, 20, 20, 20)), turnedSprite,
                               shown};
    const std::vector<HiddenQuads::Batch> batches = {
        {background.get(), BlendFunc::premultiplied(), ColorMask::all(), false, 0, 4},
        {target->getTexture(), BlendFunc::straightAlpha(), ColorMask::all(), false, 4, 1}};
    HiddenQuads hidden;
    hidden.find(batches, quads, kSpace);
    EXPECT_TRUE(hidden.keeps(0));
    EXPECT_FALSE(hidden.keeps(1)) << "wholly where the target is opaque";
    EXPECT_TRUE(hidden.keeps(2)) << "over the box";
    EXPECT_FALSE(hidden.keeps(3));
    EXPECT_TRUE(hidden.keeps(4));
    // The two are the background and the quad at 20..40, which loses the strip left of the box.
    // Quads left out entirely don't count as cut.
    EXPECT_EQ(hidden.cut(), 2);
    // The background is cut to the box (texels 15..33 of 64 on 100 points, and a pixel around),
    // its picture coordinates moving with its corners.
    const Quad& cut = quads[0];
    // Texel 15 is at 23.4 points and texel 33 at 51.6. A pixel is half a point here, so the cut
    // should run from about 22.9 to 52.1, and the limits leave some room around that.
    EXPECT_GT(cut.bl.x, 20);
    EXPECT_LT(cut.bl.x, 24);
    EXPECT_GT(cut.tr.x, 51);
    EXPECT_LT(cut.tr.x, 55);
    // The background spans 100 points, so u = x / 100 and v = 1 - y / 100 must still hold at the
    // new corners. Moving the corners alone would squeeze the whole picture into the box.
    EXPECT_NEAR(cut.bl.u, cut.bl.x / 100, 1e-5);
    EXPECT_NEAR(cut.tr.u, cut.tr.x / 100, 1e-5);
    EXPECT_NEAR(cut.bl.v, 1 - cut.bl.y / 100, 1e-5);
    EXPECT_NEAR(cut.tl.v, 1 - cut.tl.y / 100, 1e-5);
    // A turned sprite reaching into the box is cut into pieces inside it, its picture coordinates
    // the same linear function of position as on the whole quad.
    Quad across = rectQuad(Rect(25, 25, 30, 30));
    // Turns the square about its centre (40, 40) with cosine 0.8 and sine 0.6, which keeps its
    // size as 0.64 + 0.36 = 1. The corner (25, 25) goes to (37, 19) and (55, 25) to (61, 37), so
    // the quad sticks out of the box.
    for (Vertex* v : {&across.bl, &across.br, &across.tl, &across.tr}) {
        const float x = v->x - 40, y = v->y - 40;
        v->x = 40 + x * 0.8f - y * 0.6f;
        v->y = 40 + x * 0.6f + y * 0.8f;
    }
    std::vector<Quad> turnedQuads = {across, shown};
    const std::vector<HiddenQuads::Batch> turnedBatches = {
        {background.get(), BlendFunc::premultiplied(), ColorMask::all(), false, 0, 1},
        {target->getTexture(), BlendFunc::straightAlpha(), ColorMask::all(), false, 1, 1}};
    hidden.find(turnedBatches, turnedQuads, kSpace);
    // Here a false keeps() doesn't mean that nothing shows: the quad itself is not drawn, and the
    // pieces from piecesOf() stand in for it. A caller has to look at both.
    ASSERT_FALSE(hidden.keeps(0));
    const auto pieces = hidden.piecesOf(0);
    ASSERT_FALSE(pieces.empty());
    // Traced for the turned corner (37, 19): dx = -3 and dy = -21 give ux = 25 and uy = 25, hence
    // u = 0 and v = 1, the values of the bottom-left corner.
    auto uvAt = [&](float x, float y) {  // inverse of the turn, then the rectangle's mapping
        const float dx = x - 40, dy = y - 40;
        const float ux = 40 + dx * 0.8f + dy * 0.6f, uy = 40 - dx * 0.6f + dy * 0.8f;
        return Vec2((ux - 25) / 30, 1 - (uy - 25) / 30);
    };
    for (const Quad& piece : pieces) {
        for (const Vertex* v : {&piece.bl, &piece.br, &piece.tl, &piece.tr}) {
            // The box with its margin runs from about 22.9 to 52.1 points; these limits allow
            // roughly one more pixel on each side.
            EXPECT_GE(v->x, 22.4f);
            EXPECT_LE(v->x, 52.6f);
            EXPECT_NEAR(v->u, uvAt(v->x, v->y).x, 1e-4);
            EXPECT_NEAR(v->v, uvAt(v->x, v->y).y, 1e-4);
        }
    }

    // Opaque nowhere known: no cover at all.
    target->getTexture()->setOpaqueOutside(std::nullopt);
    // Starts from `whole` again because the first search cut its own copy of the background in
    // `quads`.
    std::vector<Quad> again = {whole, rectQuad(Rect(70, 70, 10, 10)), shown};
    const std::vector<HiddenQuads::Batch> plain = {
        {background.get(), BlendFunc::premultiplied(), ColorMask::all(), false, 0, 2},
        {target->getTexture(), BlendFunc::straightAlpha(), ColorMask::all(), false, 2, 1}};
    hidden.find(plain, again, kSpace);
    EXPECT_TRUE(hidden.keeps(0) && hidden.keeps(1) && hidden.keeps(2));
    // The count tells of the latest search alone; the first one on this object gave 2.
    EXPECT_EQ(hidden.cut(), 0);
}

}  // namespace
}  // namespace tarnel
