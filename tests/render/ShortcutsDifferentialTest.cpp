// Every picture the game ships, drawn under every kind of transform the scene tree gives it, with
// every shortcut of the renderer on and with every one off: the frames must be the same, pixel
// for pixel, but for rounding. Trimmed pieces interpolate texture coordinates over other triangles
// than the whole quad, so a filtered sample may round one step the other way; blending carries
// that step into the source and into the share of the destination it keeps, so a channel may end
// two steps apart. More is a fault, and so are two steps anywhere but at scattered pixels: a few
// for each picture, by the length of its outline, since that is where trimmed edges run.
//
// Pictures are packed side by side into large frames, so a pose costs a few frames, not one per
// picture.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "GlesTestSupport.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/ImageCodec.h"
#include "tarnel/render/RenderTarget.h"
#include "tarnel/render/gles/ShadedArea.h"

namespace tarnel::rendertest {
namespace {

namespace fs = std::filesystem;

constexpr int kFrameSide = 1024;
constexpr int kGap = 3;  // clear pixels between packed pictures
constexpr int kRounding = 1;        // steps any channel may be off
constexpr int kCarriedRounding = 2;  // steps a channel may be off where blending carried a sample's rounding
constexpr int kOutlinePerCarried = 40;  // at most one such pixel per this many pixels of a picture's outline
const Color4F kClear{0.1f, 0.2f, 0.3f, 0.5f};

struct Picture {
    std::string name;
    RefPtr<Texture2D> texture;
};

// Every image of the manifest, decoded from the build's generated resources.
std::vector<Picture> manifestPictures(std::vector<std::string>& problems) {
    std::vector<Picture> pictures;
    std::ifstream in(fs::path(BELVARO_SOURCE_DIR) / "Resources" / "manifest.json");
    const nlohmann::json manifest = nlohmann::json::parse(in, nullptr, false);
    if (manifest.is_discarded() || !manifest.contains("groups")) {
        problems.push_back("Resources/manifest.json cannot be read");
        return pictures;
    }
    const fs::path built = fs::path(BELVARO_BINARY_DIR) / "Resources";
    for (const auto& group : manifest["groups"]) {
        for (const auto& entry : group.value("entries", nlohmann::json::array())) {
            if (entry.value("kind", "") != "image") continue;
            const std::string name = entry.value("name", "");
            const fs::path path = built / name;
            const auto bytes = FileUtils::readWholeFile(path.string());
            auto image = bytes ? decodePng(*bytes, name) : std::nullopt;
            if (!image) {
                problems.push_back(name + " is not in the build's resources");
                continue;
            }
            pictures.push_back({name, RefPtr<Texture2D>(Texture2D::createWithImage(std::move(*image), path.string()))});
        }
    }
    return pictures;
}

// How one picture is placed: the transforms a sprite and its parents can give it.
struct Pose {
    const char* name;
    float fit = 100;          // longest side on screen before `scale`, pixels; smaller pictures keep their own size
    Vec2 scale{1, 1};         // applied before the turn: rectangles stay rectangles
    float degrees = 0;        // anticlockwise
    Vec2 skew{1, 1};          // applied after the turn: rectangles become parallelograms
    bool flipX = false;
    bool flipY = false;
    Vec2 offset{0, 0};        // sub-pixel shift, pixels
    Color4B color{255, 255, 255, 255};  // premultiplied tint and opacity
    BlendFunc blend = BlendFunc::premultiplied();
    int copies = 1;           // >1: that many differently turned copies go out as one batch
    float pixelsPerPoint = 1.6f;
    bool intoTarget = false;  // drawn into a render target instead of the window
};

constexpr Color4B kTint{255, 140, 60, 255};
constexpr Color4B kFaded{140, 140, 140, 140};
constexpr Color4B kTintedFaded{140, 77, 33, 140};

const Pose kPoses[] = {
    {.name = "upright"},
    {.name = "flipped in x", .flipX = true},
    {.name = "flipped in y", .flipY = true},
    {.name = "flipped in x and y", .flipX = true, .flipY = true},
    {.name = "turned 90", .degrees = 90},
    {.name = "turned 180", .degrees = 180},
    {.name = "turned 270, flipped in x", .degrees = 270, .flipX = true},
    {.name = "turned 33", .degrees = 33},
    {.name = "turned 137.5, flipped in y", .degrees = 137.5f, .flipY = true},
    {.name = "turned -12.3", .degrees = -12.3f},
    {.name = "stretched", .scale = {1.7f, 0.6f}},
    {.name = "stretched and turned 61", .scale = {0.55f, 1.4f}, .degrees = 61},
    {.name = "turned 30 in a stretched parent", .degrees = 30, .skew = {1.5f, 0.7f}},
    {.name = "sub-pixel", .offset = {0.37f, 0.81f}},
    {.name = "half a pixel off, turned 90", .degrees = 90, .offset = {0.5f, 0.5f}},
    {.name = "faded", .color = kFaded},
    {.name = "tinted", .color = kTint},
    {.name = "tinted, faded, turned 200", .degrees = 200, .color = kTintedFaded},
    {.name = "magnified, turned 17", .fit = 100, .scale = {2.6f, 2.6f}, .degrees = 17},
    {.name = "own size", .fit = 600},
    {.name = "own size, turned 45", .fit = 600, .degrees = 45, .offset = {0.25f, 0.6f}},
    {.name = "small squares", .fit = 40},
    {.name = "small squares, sub-pixel", .fit = 52, .offset = {0.3f, 0.7f}},
    {.name = "small squares, tinted", .fit = 30, .color = kTintedFaded},
    {.name = "in a batch", .degrees = 20, .copies = 3},
    {.name = "small, in a batch", .fit = 36, .copies = 3},
    {.name = "additive", .degrees = 10, .blend = BlendFunc::additive()},
    {.name = "straight alpha", .degrees = 80, .color = kTint, .blend = BlendFunc::straightAlpha()},
    {.name = "erasing", .degrees = 5, .blend = {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}},
    {.name = "one point a pixel, turned 45", .degrees = 45, .pixelsPerPoint = 1},
    {.name = "into a render target, turned 20", .degrees = 20, .offset = {0.4f, 0.1f}, .intoTarget = true},
};

struct Placed {
    size_t picture = 0;
    std::vector<Quad> quads;  // in pixels until the frame's scale is applied
    Rect box;                 // pixels
};

// The quads of `pose` for a picture, around the origin, in pixels.
std::vector<Quad> posedQuads(const Texture2D& texture, const Pose& pose) {
    const float w = float(texture.getPixelsWide()), h = float(texture.getPixelsHigh());
    const float shrink = std::min(1.0f, pose.fit / std::max(w, h));
    std::vector<Quad> quads;
    for (int copy = 0; copy < pose.copies; ++copy) {
        // Later copies turn further and shrink a little: one batch of unlike quads.
        const float degrees = pose.degrees + float(copy) * 25;
        const float k = shrink * (1.0f - 0.2f * float(copy));
        const float halfW = w * k * pose.scale.x / 2, halfH = h * k * pose.scale.y / 2;
        const float radians = degrees * 3.14159265f / 180;
        const float c = std::cos(radians), s = std::sin(radians);
        const Vec2 shift(float(copy) * 7, float(copy) * -5);
        auto at = [&](float x, float y) {
            const float tx = x * c - y * s, ty = x * s + y * c;
            return Vec2(tx * pose.skew.x + shift.x, ty * pose.skew.y + shift.y);
        };
        const float u0 = pose.flipX ? 1.0f : 0.0f, u1 = 1 - u0;
        const float vTop = pose.flipY ? 1.0f : 0.0f, vBottom = 1 - vTop;
        // Smaller copies in a batch keep their upright squares (point sprites) when the first has them.
        const Color4B color = copy == 2 ? kTint : pose.color;
        const Vec2 bl = at(-halfW, -halfH), br = at(halfW, -halfH), tl = at(-halfW, halfH), tr = at(halfW, halfH);
        quads.push_back({{bl.x, bl.y, u0, vBottom, color}, {br.x, br.y, u1, vBottom, color},
                         {tl.x, tl.y, u0, vTop, color}, {tr.x, tr.y, u1, vTop, color}});
    }
    return quads;
}

// Shelves, left to right and bottom to top: the pictures of each frame.
std::vector<std::vector<Placed>> pack(const std::vector<Picture>& pictures, const Pose& pose) {
    std::vector<Placed> all;
    for (size_t i = 0; i < pictures.size(); ++i) {
        Placed placed{i, posedQuads(*pictures[i].texture, pose), {}};
        placed.box = boundsOf(placed.quads);
        all.push_back(std::move(placed));
    }
    std::stable_sort(all.begin(), all.end(),
                     [](const Placed& a, const Placed& b) { return a.box.size.height > b.box.size.height; });
    std::vector<std::vector<Placed>> frames(1);
    float x = kGap, y = kGap, shelf = 0;
    for (Placed& placed : all) {
        const float w = std::ceil(placed.box.size.width) + 2, h = std::ceil(placed.box.size.height) + 2;
        if (x + w + kGap > kFrameSide) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        if (y + h + kGap > kFrameSide) {
            frames.emplace_back();
            x = kGap;
            y = kGap;
            shelf = 0;
        }
        // Whole pixels, then the pose's own fraction.
        const Vec2 move(x + 1 - std::floor(placed.box.getMinX()) + pose.offset.x,
                        y + 1 - std::floor(placed.box.getMinY()) + pose.offset.y);
        for (Quad& q : placed.quads) {
            for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                v->x += move.x;
                v->y += move.y;
            }
        }
        placed.box = boundsOf(placed.quads);
        frames.back().push_back(std::move(placed));
        x += w + kGap;
        shelf = std::max(shelf, h);
    }
    return frames;
}

class ShortcutsDifferentialTest : public GlesTest {
protected:
    void SetUp() override {
        GlesTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!fs::exists(fs::path(BELVARO_BINARY_DIR) / "Resources")) {
            GTEST_SKIP() << "this build generated no resources (no cairo)";
        }
        std::vector<std::string> problems;
        pictures = manifestPictures(problems);
        for (const std::string& problem : problems) ADD_FAILURE() << problem;
        ASSERT_FALSE(pictures.empty());
        ASSERT_TRUE(context->resize(kFrameSide, kFrameSide));
        target = RenderTarget::create(kFrameSide, kFrameSide);
        ASSERT_TRUE(target);
    }

    Image draw(const std::vector<Placed>& frame, const Pose& pose, const GlesRenderer::Options& options) {
        renderer->setOptions(options);
        const Size pixels = context->drawablePixels();
        const Size design(pixels.width / pose.pixelsPerPoint, pixels.height / pose.pixelsPerPoint);
        renderer->beginFrame(pixels, design, kClear);
        // A target's points are its pixels; the window's are stretched over them.
        const float toPoints = pose.intoTarget ? 1.0f : 1.0f / pose.pixelsPerPoint;
        if (pose.intoTarget) {
            renderer->pushTarget(target.get());
            renderer->clear(kClear);
        }
        std::vector<Quad> quads;
        for (const Placed& placed : frame) {
            quads = placed.quads;
            for (Quad& q : quads) {
                for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                    v->x *= toPoints;
                    v->y *= toPoints;
                }
            }
            renderer->submitQuads(pictures[placed.picture].texture.get(), pose.blend, ShaderKind::TextureColor, quads);
        }
        if (pose.intoTarget) renderer->popTarget();
        renderer->endFrame();
        return pose.intoTarget ? renderer->readTargetPixels(*target) : renderer->readFramePixels();
    }

    // Differences of more than one step, counted for each picture they fall on. Two-step pixels
    // come from trimmed edges inside a picture, so their budget goes by that picture's outline,
    // not by the frame: a frame packed with many small pictures has more edges per pixel.
    ::testing::AssertionResult same(const Image& quick, const Image& plain, const std::vector<Placed>& frame) {
        if (quick.width != plain.width || quick.height != plain.height || quick.empty()) {
            return ::testing::AssertionFailure() << "no frame, or frames of different sizes";
        }
        struct Wrong {
            int pixels = 0;
            int worst = 0;
            int carried = 0;
            std::string first;
            std::string firstCarried;
        };
        std::vector<Wrong> wrong(frame.size() + 1);  // the last: between the pictures
        // Which picture each pixel belongs to: packed boxes never overlap.
        std::vector<uint16_t> owner(size_t(plain.width) * size_t(plain.height), uint16_t(frame.size()));
        for (size_t i = 0; i < frame.size(); ++i) {
            const Rect& box = frame[i].box;
            const int x0 = std::max(0, int(std::floor(box.getMinX())));
            const int x1 = std::min(plain.width, int(std::ceil(box.getMaxX())));
            const int y0 = std::max(0, int(std::floor(box.getMinY())));
            const int y1 = std::min(plain.height, int(std::ceil(box.getMaxY())));
            if (x1 <= x0) continue;
            for (int y = y0; y < y1; ++y) {
                std::fill_n(owner.begin() + ptrdiff_t(y) * plain.width + x0, x1 - x0, uint16_t(i));
            }
        }
        bool any = false;
        for (int y = 0; y < plain.height; ++y) {
            for (int x = 0; x < plain.width; ++x) {
                // Most pixels are equal: skip them at the cost of one comparison.
                const size_t byte = (size_t(plain.height - 1 - y) * size_t(plain.width) + size_t(x)) * 4;
                if (std::memcmp(&quick.rgba[byte], &plain.rgba[byte], 4) == 0) continue;
                const Color4B a = pixelFromBottom(quick, x, y), b = pixelFromBottom(plain, x, y);
                const int off = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b),
                                          std::abs(a.a - b.a)});
                if (off <= kRounding) continue;
                Wrong& w = wrong[owner[size_t(y) * size_t(plain.width) + size_t(x)]];
                std::ostringstream at;
                at << "at " << x << ", " << y << " " << a << " instead of " << b;
                if (off <= kCarriedRounding) {
                    if (w.carried++ == 0) w.firstCarried = at.str();
                    continue;
                }
                if (w.pixels++ == 0) w.first = at.str();
                w.worst = std::max(w.worst, off);
                any = true;
            }
        }
        auto failure = ::testing::AssertionFailure();
        for (size_t i = 0; i < wrong.size(); ++i) {
            // Between pictures nothing is drawn: no rounding to carry there.
            const int allowed = i < frame.size() ? carriedAllowed(frame[i].box) : 0;
            const char* name = i < frame.size() ? pictures[frame[i].picture].name.c_str() : "between pictures";
            if (wrong[i].carried > allowed) {
                any = true;
                failure << "\n  " << name << ": " << wrong[i].carried << " pixels off by " << kCarriedRounding
                        << " steps, more than the " << allowed << " that rounding explains, first "
                        << wrong[i].firstCarried;
            }
            if (wrong[i].pixels == 0) continue;
            failure << "\n  " << name << ": " << wrong[i].pixels << " pixels off by up to " << wrong[i].worst
                    << ", first " << wrong[i].first;
        }
        if (!any) return ::testing::AssertionSuccess();
        return failure;
    }

    // Two-step pixels a picture may have: a few for each stretch of its outline's length.
    static int carriedAllowed(const Rect& box) {
        return int((box.size.width + box.size.height) * 2 / kOutlinePerCarried);
    }

    std::vector<Picture> pictures;
    RefPtr<RenderTarget> target;
};

TEST_F(ShortcutsDifferentialTest, EveryPictureUnderEveryPoseLooksTheSameWithAndWithoutShortcuts) {
    GlesRenderer::ShortcutUse used;
    for (const Pose& pose : kPoses) {
        SCOPED_TRACE(pose.name);
        const auto frames = pack(pictures, pose);
        std::vector<Image> quick;
        for (size_t i = 0; i < frames.size(); ++i) {
            quick.push_back(draw(frames[i], pose, {}));
            const auto& frameUse = renderer->shortcutsUsedLastFrame();
            used.trimmedQuads += frameUse.trimmedQuads;
            used.pointSprites += frameUse.pointSprites;
            used.opaqueBatches += frameUse.opaqueBatches;
            used.whiteBatches += frameUse.whiteBatches;
            used.depthCovers += frameUse.depthCovers;
        }
        for (size_t i = 0; i < frames.size(); ++i) {
            const Image plain = draw(frames[i], pose, GlesRenderer::Options::none());
            EXPECT_TRUE(same(quick[i], plain, frames[i])) << "frame " << i;
        }
    }
    // The frames compared above did take each shortcut.
    EXPECT_GT(used.trimmedQuads, 0);
    EXPECT_GT(used.pointSprites, 0);
    EXPECT_GT(used.opaqueBatches, 0);
    EXPECT_GT(used.whiteBatches, 0);
    EXPECT_GT(used.depthCovers, 0);
}

TEST_F(ShortcutsDifferentialTest, EveryOpaquePictureAsTheBackdropLooksTheSameWithAndWithoutShortcuts) {
    // The game's window: 568 x 320 points on 1280 x 720 pixels.
    ASSERT_TRUE(context->resize(1280, 720));
    const Size pixels = context->drawablePixels();
    const Size design(568, 320);
    const Texture2D* over = pictures.front().texture.get();
    int copies = 0;
    int backdrops = 0;
    for (const Picture& picture : pictures) {
        if (!picture.texture->isOpaque()) continue;
        ++backdrops;
        for (const auto& [flipped, targetBetween] : {std::pair{false, false}, std::pair{true, false}, std::pair{false, true}}) {
            SCOPED_TRACE(::testing::Message() << picture.name << (flipped ? ", flipped" : "")
                                              << (targetBetween ? ", a render target drawn after it" : ""));
            Quad whole = quadOver(Rect(0, 0, design.width, design.height), {255, 255, 255, 255});
            if (flipped) {  // mirrored: still a backdrop, with its own copy
                std::swap(whole.bl.u, whole.br.u);
                std::swap(whole.tl.u, whole.tr.u);
            }
            const Quad sprite = turnedSquare({200, 150}, 90, 30, {200, 160, 255, 230});
            auto frame = [&](const GlesRenderer::Options& options) {
                renderer->setOptions(options);
                renderer->beginFrame(pixels, design, kClear);
                renderer->submitQuads(picture.texture.get(), BlendFunc::premultiplied(), ShaderKind::TextureColor,
                                      {&whole, 1});
                if (targetBetween) {  // the window's batches drawn mid-frame, then drawing goes on there
                    renderer->pushTarget(target.get());
                    renderer->clear({0, 0, 0, 0});
                    renderer->submitQuads(const_cast<Texture2D*>(over), BlendFunc::premultiplied(),
                                          ShaderKind::TextureColor, {&sprite, 1});
                    renderer->popTarget();
                }
                renderer->submitQuads(const_cast<Texture2D*>(over), BlendFunc::premultiplied(),
                                      ShaderKind::TextureColor, {&sprite, 1});
                renderer->endFrame();
                return renderer->readFramePixels();
            };
            const Image plain = frame(GlesRenderer::Options::none());
            // Drawn as it is, then copied as it repeats, then drawn from the copy.
            for (int i = 0; i < 3; ++i) {
                const Image quick = frame({});
                copies += renderer->backdropCopiesLastFrame();
                EXPECT_TRUE(same(quick, plain, {})) << "frame " << i;
            }
        }
    }
    EXPECT_GT(backdrops, 0) << "the manifest has opaque backgrounds";
    EXPECT_GT(copies, 0);
}

// Render textures are drawn only where something was drawn into them since their last clear.
// Each target below is filled between frames (as the game's brushes do) and then shown in the
// window under a pose; the frames must not depend on the shortcuts, and the trimmed ones shade less.
TEST_F(ShortcutsDifferentialTest, RenderTexturesShowTheSameWhereverTheyAreTrimmedToWhatWasDrawn) {
    ASSERT_TRUE(context->resize(640, 480));
    const Size pixels = context->drawablePixels();
    const Size design(pixels.width / 1.6f, pixels.height / 1.6f);
    auto found = std::find_if(pictures.begin(), pictures.end(), [](const Picture& p) { return p.name == "Brush.png"; });
    ASSERT_NE(found, pictures.end()) << "the brush picture is in the manifest";
    Texture2D* brush = found->texture.get();
    constexpr int kSide = 256;
    const Color4B white{255, 255, 255, 255};
    auto stamp = [&](Vec2 at, float degrees) {
        const Quad q = turnedSquare(at, 40, degrees, white);
        renderer->submitQuads(brush, BlendFunc::premultiplied(), ShaderKind::TextureColor, {&q, 1});
    };
    struct Filling {
        const char* name;
        std::function<void()> draw;  // into the pushed target
        bool shadesLess;             // showing it shades less than its whole quad
    };
    const Filling fillings[] = {
        {"marks in a corner", [&] {
             stamp({200, 195}, 10);
             stamp({186, 210}, 70);
         }, true},
        {"solid marks, colour up to their edges", [&] {
             const Quad upright = quadOver(Rect(150.3f, 160.6f, 30, 20), {200, 60, 20, 255});
             const Quad turned = turnedSquare({185, 205}, 24, 27, {20, 90, 200, 200});
             renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&upright, 1});
             renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&turned, 1});
         }, true},
        {"marked, then cleared", [&] {
             stamp({128, 128}, 0);
             renderer->clear({0, 0, 0, 0});
         }, true},
        {"marks from several places", [&] {
             stamp({20, 30}, 5);
             stamp({236, 40}, 50);
             stamp({120, 236}, 95);
         }, false},
        {"an eraser's alpha over marks", [&] {
             stamp({60, 190}, 20);
             renderer->setColorMask(ColorMask::alphaOnly());
             const Quad hole = turnedSquare({70, 200}, 20, 0, white);
             renderer->submitQuads(brush, {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA}, ShaderKind::TextureColor,
                                   {&hole, 1});
             renderer->setColorMask(ColorMask::all());
         }, true},
        {"cleared to a colour", [&] { renderer->clear({0.2f, 0, 0.4f, 0.5f}); }, false},
    };
    struct Shown {
        const char* name;
        float degrees;
        Vec2 scale;
        Vec2 offset;
    };
    const Shown poses[] = {
        {"upright", 0, {1, 1}, {0, 0}},
        {"turned 30 and stretched", 30, {1.3f, 0.7f}, {0.3f, 0.6f}},
        {"turned 90, half a pixel off", 90, {1, 1}, {0.5f, 0.5f}},
        {"turned 200 and shrunk", 200, {0.6f, 0.6f}, {0.2f, 0.1f}},
    };
    const size_t shownIndex = pictures.size();
    pictures.push_back({"the render texture", nullptr});  // named in failures
    for (const Filling& filling : fillings) {
        RefPtr<RenderTarget> canvas(RenderTarget::create(kSide, kSide));
        ASSERT_TRUE(canvas);
        for (const Shown& pose : poses) {
            SCOPED_TRACE(::testing::Message() << filling.name << ", " << pose.name);
            // The target's quad as a sprite showing it gives it: its texture rows are bottom-up.
            Quad shown = quadOver(Rect(-kSide / 2.0f, -kSide / 2.0f, kSide, kSide), white, true);
            const float radians = pose.degrees * 3.14159265f / 180;
            for (Vertex* v : {&shown.bl, &shown.br, &shown.tl, &shown.tr}) {
                const float x = v->x * pose.scale.x, y = v->y * pose.scale.y;
                v->x = x * std::cos(radians) - y * std::sin(radians) + design.width / 2 + pose.offset.x;
                v->y = x * std::sin(radians) + y * std::cos(radians) + design.height / 2 + pose.offset.y;
            }
            const Quad under = quadOver(Rect(0, 0, design.width, design.height), {40, 90, 160, 255});
            auto frame = [&](const GlesRenderer::Options& options) {
                renderer->setOptions(options);
                renderer->pushTarget(canvas.get());
                renderer->clear({0, 0, 0, 0});
                filling.draw();
                renderer->popTarget();
                renderer->beginFrame(pixels, design, kClear);
                renderer->submitQuads(nullptr, BlendFunc::premultiplied(), ShaderKind::ColorOnly, {&under, 1});
                renderer->submitQuads(canvas->getTexture(), BlendFunc::straightAlpha(), ShaderKind::TextureColor,
                                      {&shown, 1});
                renderer->endFrame();
                return std::pair{renderer->readFramePixels(), renderer->pixelsLastFrame()};
            };
            const auto [plain, plainFill] = frame(GlesRenderer::Options::none());
            const auto [quick, quickFill] = frame({});
            // Trimmed pieces may carry a rounding step along the target's outline, as pictures do.
            Placed placed{shownIndex, {shown}, boundsOf(std::span<const Quad>(&shown, 1))};
            placed.box = Rect(placed.box.origin.x * 1.6f, placed.box.origin.y * 1.6f, placed.box.size.width * 1.6f,
                              placed.box.size.height * 1.6f);
            EXPECT_TRUE(same(quick, plain, {placed}));
            // The frame is the window's, drawn after the target was (not the last frame's framebuffer).
            EXPECT_TRUE(near(pixelFromBottom(plain, 2, 2), {40, 90, 160, 255}));
            if (filling.shadesLess) {
                EXPECT_LT(quickFill, plainFill - 0.3 * kSide * kSide * pose.scale.x * pose.scale.y);
            } else {
                EXPECT_GT(quickFill, plainFill - 0.3 * kSide * kSide * pose.scale.x * pose.scale.y);
            }
        }
    }
}

// Quads under later opaque pictures are left out or cut down: an opaque picture over sprites, a
// render texture opaque but where an eraser passed (as the spa's reveal texture is) over the
// backdrop and sprites, the same turned (which hides nothing), and sprites out of view.
TEST_F(ShortcutsDifferentialTest, FramesLookTheSameWhereLaterOpaquePicturesHideWhatIsUnderThem) {
    ASSERT_TRUE(context->resize(640, 480));
    const Size pixels = context->drawablePixels();
    const Size design(pixels.width / 1.6f, pixels.height / 1.6f);
    auto named = [&](const std::string& name) {
        auto found = std::find_if(pictures.begin(), pictures.end(), [&](const Picture& p) { return p.name == name; });
        return found == pictures.end() ? nullptr : found->texture.get();
    };
    Texture2D* brush = named("Brush.png");
    ASSERT_TRUE(brush) << "the brush picture is in the manifest";
    auto opaque = std::find_if(pictures.begin(), pictures.end(), [](const Picture& p) { return p.texture->isOpaque(); });
    ASSERT_NE(opaque, pictures.end()) << "the manifest has opaque backgrounds";
    Texture2D* backdrop = opaque->texture.get();
    const Color4B white{255, 255, 255, 255};
    auto submit = [&](Texture2D* texture, const Quad& q, BlendFunc blend = BlendFunc::premultiplied()) {
        renderer->submitQuads(texture, blend, ShaderKind::TextureColor, {&q, 1});
    };
    auto sprites = [&](int count, int seed) {
        for (int i = 0; i < count; ++i) {
            const Vec2 at(float((i * 67 + seed * 31) % 420) - 10, float((i * 43 + seed * 17) % 320) - 10);
            submit(brush, turnedSquare(at, float(16 + (i * 13) % 40), float(i * 37 % 360), {255, uint8_t(90 + i * 7), 200, 230}));
        }
    };
    // Opaque colour but where the eraser passed, marks drawn over it with the normal blend.
    RefPtr<RenderTarget> canvas(RenderTarget::create(256, 192));
    ASSERT_TRUE(canvas);
    auto paintCanvas = [&] {
        renderer->pushTarget(canvas.get());
        renderer->clear({0.3f, 0.5f, 0.2f, 1});
        submit(brush, turnedSquare({200, 150}, 50, 30, white));
        renderer->setColorMask(ColorMask::alphaOnly());
        submit(brush, turnedSquare({90, 80}, 40, 10, white), {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
        submit(brush, turnedSquare({110, 90}, 40, 50, white), {blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
        renderer->setColorMask(ColorMask::all());
        renderer->popTarget();
    };
    auto canvasQuad = [&](float degrees) {
        Quad q = quadOver(Rect(-128, -96, 256, 192), white, true);
        const float radians = degrees * 3.14159265f / 180;
        for (Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            const float x = v->x * 1.6f, y = v->y * 1.6f;  // over the whole window
            v->x = x * std::cos(radians) - y * std::sin(radians) + design.width / 2;
            v->y = x * std::sin(radians) + y * std::cos(radians) + design.height / 2;
        }
        return q;
    };
    const Quad whole = quadOver(Rect(0, 0, design.width, design.height), white);
    struct Scene {
        const char* name;
        std::function<void()> draw;
        bool hidesSome;
        bool shadesLess;  // out of view costs no fill either way
    };
    const Scene scenes[] = {
        {"an opaque picture over sprites", [&] {
             submit(backdrop, whole);
             sprites(30, 1);
             submit(backdrop, quadOver(Rect(40.3f, 30.6f, 200, 150), white));
             sprites(5, 2);
         }, true, true},
        {"a render texture opaque but where an eraser passed", [&] {
             submit(backdrop, whole);
             sprites(30, 3);
             submit(canvas->getTexture(), canvasQuad(0), BlendFunc::straightAlpha());
             sprites(5, 4);
         }, true, true},
        {"the same render texture turned", [&] {
             submit(backdrop, whole);
             sprites(30, 3);
             submit(canvas->getTexture(), canvasQuad(12), BlendFunc::straightAlpha());
         }, false, false},
        {"sprites out of view", [&] {
             submit(backdrop, whole);
             for (int i = 0; i < 6; ++i) submit(brush, turnedSquare({-40.0f - i * 30, 500.0f + i * 10}, 30, 20, white));
             sprites(10, 5);
         }, true, false},
    };
    for (const Scene& scene : scenes) {
        SCOPED_TRACE(scene.name);
        auto frame = [&](const GlesRenderer::Options& options) {
            renderer->setOptions(options);
            paintCanvas();
            renderer->beginFrame(pixels, design, kClear);
            scene.draw();
            renderer->endFrame();
            return std::tuple{renderer->readFramePixels(), renderer->pixelsLastFrame(),
                              renderer->shortcutsUsedLastFrame().hiddenQuads};
        };
        const auto [plain, plainFill, plainHidden] = frame(GlesRenderer::Options::none());
        const auto [quick, quickFill, quickHidden] = frame({});
        EXPECT_TRUE(same(quick, plain, {}));
        EXPECT_TRUE(std::any_of(plain.rgba.begin(), plain.rgba.end(), [](uint8_t c) { return c != 0; }));
        EXPECT_EQ(plainHidden, 0);
        if (scene.hidesSome) {
            EXPECT_GT(quickHidden, 0);
        } else {
            EXPECT_EQ(quickHidden, 0);
        }
        // Only what is hidden goes: nothing else draws less (trimming works the same on both sides here).
        GlesRenderer::Options hideOnly = GlesRenderer::Options::none();
        hideOnly.hideCovered = true;
        const auto [hiddenFrame, hiddenFill, hiddenCount] = frame(hideOnly);
        EXPECT_TRUE(same(hiddenFrame, plain, {}));
        if (scene.shadesLess) {
            EXPECT_LT(hiddenFill, plainFill);
        }
    }
}

}  // namespace
}  // namespace tarnel::rendertest
