// The Renderer that draws through OpenGL ES 2.0, into whatever GLES 2 context is current.
//
// It draws into the framebuffer bound when a frame begins (an SDL window's, the EGL context's),
// so any GlContextProvider works. The design size is stretched onto the whole viewport in x and y.
// Consecutive quads that share texture, blend function and shader go out as one draw call.
// Shortcuts, each a switch of GlesRendererOptions that changes speed only: quads are trimmed to the
// texels that can show (QuadTrimmer), and faded out to clear colour left out; a batch that covers
// what is under it completely (opaque picture, no fade, a normal blend) is drawn with blending off;
// one drawn in plain white skips the colour, and one made only of small upright squares showing
// their whole picture goes out as point sprites (PointSprites). An opaque picture over the whole
// window is drawn from a copy at the window's size once it repeats (BackdropCache), so each pixel
// reads one texel. Every driver gets the same path: nothing depends on what the GPU reports itself
// to be. The window's batches are kept until the frame's end (or until something needs them drawn:
// a render target, a read-back), and quads that later opaque pictures hide, or that lie out of
// view, are left out or cut down first (HiddenQuads). Where the window has a depth buffer, the
// parts of those pictures that are surely opaque (OpaqueInteriors) go into it first, front to
// back and without colour, and the colour pass then tests depth: a pixel a later picture covers
// is not shaded for anything under it. That pass is weighed per group (DepthPassPlan): only
// batches where the covers hide more than the depth reads cost test depth, and a group where
// it would not pay draws none. Without a depth buffer (a host's surface may have none), the
// colour pass alone draws, as it would.
//
//   auto renderer = GlesRenderer::create();        // needs a current context; null + one log line on failure
//   renderer->setOptions(GlesRendererOptions::none());  // every quad drawn as submitted
//   setCurrentRenderer(renderer.get());
//   renderer->beginFrame({1280, 720}, {960, 640}, {0, 0, 0, 1});  scene->visit(...);  renderer->endFrame();
//
// Textures are uploaded on first draw (file-backed ones then drop their CPU copy) and freed once
// the renderer holds the last reference. Render targets get a framebuffer when first drawn into.
//
// Context loss, the rule: call snapshotTargets() while the context still works (the host's pause,
// before a window or EGL context is destroyed); contextLost() then forgets every GL name without
// calling GL, and contextRecreated(), with the new context current, starts a new generation. Each
// texture is uploaded again on its next use, and each target re-creates its framebuffer holding its
// last snapshot. What was drawn into a target after its last snapshot is gone with the old context.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "tarnel/base/RefPtr.h"
#include "tarnel/render/RenderTarget.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/render/gles/BackdropCache.h"
#include "tarnel/render/gles/DepthPassPlan.h"
#include "tarnel/render/gles/HiddenQuads.h"
#include "tarnel/render/gles/OpaqueInteriors.h"
#include "tarnel/render/GlesRendererOptions.h"
#include "tarnel/render/gles/PointSprites.h"
#include "tarnel/render/gles/QuadTrimmer.h"

namespace tarnel {

class GlesRenderer final : public Renderer {
public:
    using Options = GlesRendererOptions;

    static std::unique_ptr<GlesRenderer> create(const Options& options = {});
    // The context it draws with must be current: its GL objects are deleted here.
    ~GlesRenderer() override;

    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    void beginFrame(Size viewPixels, Size designSize, Color4F clear) override;
    void endFrame() override;
    void submitQuads(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads) override {
        submit(texture, blend, shader, quads, true);
    }
    void submitCutQuads(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads) override {
        submit(texture, blend, shader, quads, false);
    }
    void setColorMask(ColorMask mask) override;
    void pushTarget(RenderTarget* target) override;
    void popTarget() override;
    void clear(Color4F color) override;
    int drawCallsLastFrame() const override { return lastFrameDrawCalls_; }
    bool producesPixels() const override { return true; }

    Image readTargetPixels(RenderTarget& target) override;
    Image readFramePixels() override;

    void snapshotTargets() override;
    void contextLost() override;
    void contextRecreated() override;

    // Takes effect with the next batch. With none, every quad is drawn as submitted, blending and
    // shading as asked, in one submission at the end of the frame.
    void setOptions(const Options& options) {
        drawWindowBatches();  // what is kept was gathered under the old ones
        options_ = options;
    }
    const Options& options() const { return options_; }
    // The prices the depth pass is weighed with (DepthPassCosts::none(): drawn wherever covers are).
    void setDepthPassCosts(const DepthPassCosts& costs) { depthPlan_.setCosts(costs); }
    // Every shortcut on, or every one off.
    void setShortcuts(bool on) { setOptions(on ? Options{} : Options::none()); }
    // Quads sent to GL by the last finished frame, after trimming.
    size_t quadsLastFrame() const { return lastFrameQuads_; }
    // Their area in pixels inside the viewport (the window's or a target's), overlaps counted each
    // time: what was drawn (pixels a depth cover hides count too, though they are not shaded).
    // Divided by the window's pixels, the "screens of fill" benchmarks print.
    double pixelsLastFrame() const { return lastFramePixels_; }
    // How often the last finished frame took each shortcut.
    struct ShortcutUse {
        int trimmedQuads = 0;    // quads drawn as trimmed pieces, or left out as clear (picture or colour)
        int pointSprites = 0;    // quads drawn as points
        int opaqueBatches = 0;   // batches that asked for blending, drawn without
        int whiteBatches = 0;    // batches drawn without multiplying by their colour
        int backdropCopies = 0;  // backdrops drawn from their window-size copy (BackdropCache)
        int hiddenQuads = 0;     // window quads left out or cut down as hidden (HiddenQuads)
        int depthCovers = 0;     // opaque parts drawn into depth before the colour pass
        int clearsLeftOut = 0;   // frame clears left out: the first picture replaced every pixel
    };
    const ShortcutUse& shortcutsUsedLastFrame() const { return lastFrameUse_; }
    int backdropCopiesLastFrame() const { return lastFrameUse_.backdropCopies; }
    // Draw calls issued so far in the frame being drawn.
    int drawCallsThisFrame() const { return drawCalls_; }
    // Changes with every context the renderer has drawn with.
    uint64_t generation() const { return generation_; }
    // Textures and targets that currently hold GL objects.
    size_t residentTextureCount() const { return textures_.size(); }
    size_t residentTargetCount() const { return targets_.size(); }

private:
    // Both submit paths; `trimmable` false leaves the quads as they come.
    void submit(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads, bool trimmable);

    struct Program {
        uint32_t id = 0;
        int projection = -1;
        uint64_t projectionStamp = 0;  // which projection its uniform holds
    };
    struct TargetEntry {
        RenderTarget* target = nullptr;
        bool usable = false;  // false: its framebuffer failed and drawing into it is dropped
    };

    GlesRenderer() = default;
    bool createGlObjects();
    void deleteGlObjects();
    void forgetGlNames();
    // Puts the GL state this renderer relies on back in place and forgets what it had cached.
    void resetState();
    // Ends the batch being gathered: drawn, or kept with the window's (deferWindow).
    void flush();
    // Draws the batch being gathered.
    void drawPending();
    // The window has a depth buffer to draw covers into, and they are switched on.
    bool coversWanted() const { return options_.depthCovers && depthBits_ > 0; }
    bool defersWindow() const {
        return (options_.hideCovered || options_.depthCovers) && inFrame_ && ready_ && targetStack_.empty();
    }
    // Appends one submitted quad as `drawn` (itself, its trimmed pieces or nothing), noting what
    // of it surely covers what is under it when the window's batches are kept.
    void appendPicture(const Quad& quad, std::span<const Quad> drawn, bool covers);
    // Draws the kept covers into depth and sets the colour pass to test against them; false
    // when there are none or the window cannot take them.
    bool beginDepthPass();
    void endDepthPass();
    // The colour pass reads depth (and each quad carries its picture's) or not.
    void testDepth(bool on);
    // Tells the GPU the window's depth is not needed after this group (GL ES 3).
    void letDepthGo();
    // The pending quads' depths, `vertices` a quad (4, or 1 for points), into the depth attribute.
    void uploadDepths(size_t vertices);
    void uploadDepthValues(std::span<const float> depths);
    // Notes pixels drawn in the batch being gathered, for weighing the depth pass.
    void addDrawn(std::span<const Quad> quads);
    // Decides which kept batches test depth and which covers go into it (depthPlan_).
    void planDepthPass();
    // Draws the window's kept batches, less what is hidden.
    void drawWindowBatches();
    void forgetWindowBatches();
    // Window batch `b` is one backdrop quad over the whole window, drawn as itself (not cut).
    bool keptBackdrop(size_t b, bool hiding) const;
    // The first window batch that draws anything (a quad kept or a piece of one).
    std::optional<size_t> firstDrawingBatch(bool hiding) const;
    // The first window batch that draws anything, when it is a kept backdrop over every channel.
    std::optional<size_t> leadingBackdrop(bool hiding) const;
    // The first of the kept window quads that is drawn gives every pixel a colour of its own.
    bool firstDrawnReplacesWindow(bool hiding) const;
    // A quad of a batch so made gives every pixel of the window a colour of its own.
    bool replacesWindow(const Quad& quad, bool opaque, bool points) const;
    // A batch so made is a backdrop: drawn from its window-size copy once it repeats.
    bool isBackdrop(const Quad& quad, size_t count, ShaderKind shader, bool opaque, bool white) const;
    void drawQuads(std::span<const Quad> quads);
    // Binds the program and gives it the current projection, each only when needed.
    void useProgram(Program& program);
    // Clears the window as beginFrame asked, unless that was done; `replacedWhole`: what is drawn
    // next gives every pixel its own colour, so on GL ES 3 the old pixels are only let go of.
    void settleWindowClear(bool replacedWhole);
    // Draws the pending batch from the backdrop's copy when it is one (making the copy once it
    // repeats); false: draw the batch as it is.
    bool drawBackdropCopy();
    void append(std::span<const Quad> quads, uint32_t order);
    // Forgets the pending quads (and their points) without drawing them.
    void clearBatch();
    // Pixels per point and the viewport of the current target, for point sprites.
    PixelSpace pixelSpace() const;
    // Area of one design point in pixels, for the current target.
    float pixelsPerPoint() const;
    bool bindTexture(Texture2D& texture);
    bool ensureTarget(RenderTarget& target);
    // Binds the top target, or the window, with its viewport and projection.
    void applyTopOfStack();
    void setProjection(float width, float height);
    void applyBlend(BlendFunc blend, bool opaque);
    // Whether what is drawn now goes into a target whose alpha counts coverage.
    bool coverageAlpha() const;
    void releaseUnused();
    bool drawingDropped() const { return !ready_ || (!targetStack_.empty() && !targetStack_.back().usable); }

    enum ProgramIndex : int {
        kTextureColorProgram,
        kColorOnlyProgram,
        kTextureOnlyProgram,
        kPointProgram,
        kProgramCount
    };

    bool ready_ = false;
    uint64_t generation_ = 0;
    Program programs_[kProgramCount];
    uint32_t vertexBuffer_ = 0;
    uint32_t indexBuffer_ = 0;
    uint32_t depthBuffer_ = 0;  // a depth a vertex while the colour pass tests depth

    // The batch being gathered.
    std::vector<Quad> pending_;
    std::vector<uint32_t> pendingOrder_;  // per pending quad: which submitted picture it draws
    Texture2D* batchTexture_ = nullptr;
    BlendFunc batchBlend_{};
    ShaderKind batchShader_ = ShaderKind::TextureColor;
    bool batchOpaque_ = false;  // every pending quad hides what is under it
    bool batchWhite_ = false;   // every pending quad is drawn in plain white: the texture alone
    bool batchPoints_ = false;  // every pending quad is a small upright square: drawn as points
    std::vector<Vertex> points_;  // the pending quads as points, while batchPoints_ holds
    float maxPointSize_ = 0;
    Options options_;
    QuadTrimmer trimmer_;
    std::vector<Quad> trimmed_;
    std::vector<Quad> shown_;  // a submission less its quads in clear colour
    BackdropCache backdrop_;

    // The window's batches kept for the frame's end.
    struct WindowBatch {
        RefPtr<Texture2D> texture;
        BlendFunc blend{};
        ShaderKind shader = ShaderKind::TextureColor;
        ColorMask mask{};
        bool opaque = false, white = false, points = false;
    };
    std::vector<WindowBatch> windowBatches_;
    std::vector<HiddenQuads::Batch> windowSpans_;  // their quads in windowQuads_
    std::vector<Quad> windowQuads_;
    std::vector<uint32_t> windowOrder_;
    // What the window's kept pictures surely cover, each with its picture's order.
    std::vector<Quad> covers_;
    std::vector<uint32_t> coverOrder_;
    // The kept batches' bounds and pixels and what covers hide of them: whether covers pay.
    DepthPassPlan depthPlan_;
    std::vector<uint32_t> batchFirstOrder_;
    std::vector<double> batchShading_;
    uint32_t nextOrder_ = 0;
    OpaqueInteriors interiors_;
    int windowDepthBits_ = 0;    // of the window's framebuffer
    int depthBits_ = 0;          // the same, when covers may use it
    bool highpFragments_ = false;  // texture coordinates interpolate at full float precision
    bool depthPass_ = false;     // the colour pass tests depth (the batch being drawn)
    std::vector<float> depths_;
    std::vector<Quad> frontToBack_;
    std::vector<Vertex> windowPoints_;  // one for each quad of a points batch, else none
    std::vector<size_t> windowPointFirst_;
    HiddenQuads hidden_;

    // GL state as last set, so unchanged state is not sent again.
    uint32_t boundProgram_ = 0;
    uint32_t boundTexture_ = 0;
    BlendFunc appliedBlend_{};
    bool appliedCoverage_ = false;  // appliedBlend_ went out with alpha composing over
    bool blendOn_ = true;
    bool blendKnown_ = false;  // blendOn_ is what GL has
    bool funcKnown_ = false;   // appliedBlend_ is what GL has
    ColorMask mask_{};
    float projection_[4] = {1, 1, 0, 0};
    uint64_t projectionStamp_ = 1;

    // The window: the framebuffer bound at beginFrame and its viewport.
    int windowFramebuffer_ = 0;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    Size designSize_;
    bool inFrame_ = false;
    std::optional<Color4F> windowClear_;  // asked for by beginFrame, not yet done
    bool invalidates_ = false;            // the context can let go of a framebuffer's pixels
    std::vector<TargetEntry> targetStack_;

    std::vector<RefPtr<Texture2D>> textures_;    // hold GL textures of this generation
    std::vector<RefPtr<RenderTarget>> targets_;  // hold framebuffers of this generation

    ShortcutUse use_;
    ShortcutUse lastFrameUse_;
    int drawCalls_ = 0;
    int lastFrameDrawCalls_ = 0;
    size_t quads_ = 0;
    size_t lastFrameQuads_ = 0;
    double pixels_ = 0;
    double lastFramePixels_ = 0;
};

}  // namespace tarnel
