#include "tarnel/render/gles/GlesRenderer.h"

#include <GLES2/gl2.h>
#ifndef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#endif

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <iterator>

#include "tarnel/base/Log.h"
#include "tarnel/render/gles/GlPixels.h"
#include "tarnel/render/gles/ShadedArea.h"

namespace tarnel {
namespace {

static_assert(sizeof(Vertex) == 20, "vertices go to GL as they are");
static_assert(sizeof(Quad) == 4 * sizeof(Vertex));

// 16-bit indices reach 65536 vertices.
constexpr size_t kMaxBatchQuads = 16384;
// Opaque parts smaller than this many pixels are not drawn into depth (two triangles each).
constexpr float kMinCoverPixels = 400;
// A cover pays when what was drawn before under it adds up to this many layers (a guess from each
// batch's bounds): under that, drawing it into depth costs more than the shading it saves.
constexpr double kMinLayersUnder = 1.2;
// What shading a pixel costs beside a blended, filtered, tinted one: drawn with blending off,
// and in colour alone. A backdrop copied in costs nothing a cover could save.
constexpr double kUnblendedShading = 0.85;
constexpr double kColourShading = 0.6;
// Sprites up to this side in pixels may go out as points (where setting up dominates).
constexpr float kMaxPointSprite = 64;

enum Attribute : GLuint { kPosition = 0, kTexCoord = 1, kColor = 2, kDepth = 3 };

// Depth buffers hold at least 16 bits; one picture's depth lies four steps from the next, so that
// no conversion to the buffer's fixed point can merge two.
uint32_t depthLevels(int bits) { return bits >= 16 ? (1u << (std::min(bits, 24) - 2)) - 2 : 0; }
// Later pictures nearer: the n-th of a frame's pictures, exact in float.
float depthOf(uint32_t order, int bits) {
    return 1.0f - static_cast<float>(order + 1) * std::ldexp(1.0f, 3 - std::min(bits, 24));
}

// One vertex and one fragment shader serve every program; defines put before them pick the parts:
// TEXTURE samples the picture, COLOUR multiplies by the vertex colour, POINT draws a point sprite
// (the position is its centre, u its side in pixels).
const char* const kVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
attribute float a_depth;
uniform vec4 u_projection;
#if defined(TEXTURE) && !defined(POINT)
varying vec2 v_texCoord;
#endif
#ifdef COLOUR
varying lowp vec4 v_color;
#endif
void main() {
    gl_Position = vec4(a_position * u_projection.xy + u_projection.zw, a_depth, 1.0);
#ifdef POINT
    gl_PointSize = a_texCoord.x;
#elif defined(TEXTURE)
    v_texCoord = a_texCoord;
#endif
#ifdef COLOUR
    v_color = a_color;
#endif
}
)";

const char* const kFragmentShader = R"(
precision mediump float;
#ifdef TEXTURE
uniform sampler2D u_texture;
#ifndef POINT
// Texture coordinates at fp16 (mediump on phone GPUs) miss by a texel or more across pictures
// over about 1000 texels (the shower is 2360 high); full precision where the GPU has it.
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_texCoord;
#else
varying vec2 v_texCoord;
#endif
#endif
#endif
#ifdef COLOUR
varying lowp vec4 v_color;
#endif
void main() {
#if defined(TEXTURE) && defined(POINT)
    vec4 colour = texture2D(u_texture, gl_PointCoord);
#elif defined(TEXTURE)
    vec4 colour = texture2D(u_texture, v_texCoord);
#else
    vec4 colour = vec4(1.0);
#endif
#ifdef COLOUR
    colour *= v_color;
#endif
    gl_FragColor = colour;
}
)";

// Every renderer and every context gets its own generation, so a texture uploaded by one is
// never taken for uploaded by another.
uint64_t nextGeneration() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

GLuint compileShader(GLenum kind, const char* defines, const char* source) {
    GLuint shader = glCreateShader(kind);
    const char* parts[2] = {defines, source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetShaderInfoLog(shader, sizeof(message), nullptr, message);
        log("gles: shader does not compile: %s", message);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint linkProgram(const char* defines) {
    GLuint vertex = compileShader(GL_VERTEX_SHADER, defines, kVertexShader);
    GLuint fragment = compileShader(GL_FRAGMENT_SHADER, defines, kFragmentShader);
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        if (fragment) glDeleteShader(fragment);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kDepth, "a_depth");
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char message[512] = {};
        glGetProgramInfoLog(program, sizeof(message), nullptr, message);
        log("gles: program does not link: %s", message);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

std::unique_ptr<GlesRenderer> GlesRenderer::create(const Options& options) {
    std::unique_ptr<GlesRenderer> renderer(new GlesRenderer());
    renderer->options_ = options;
    renderer->generation_ = nextGeneration();
    if (!renderer->createGlObjects()) return nullptr;
    return renderer;
}

GlesRenderer::~GlesRenderer() { deleteGlObjects(); }

// --- GL objects ---------------------------------------------------------------------------------

bool GlesRenderer::createGlObjects() {
    if (!glGetString(GL_VERSION)) {
        log("gles: no current GL context");
        return false;
    }
    // Indexed by ProgramIndex.
    const char* const defines[kProgramCount] = {"#define TEXTURE\n#define COLOUR\n", "#define COLOUR\n",
                                                "#define TEXTURE\n", "#define TEXTURE\n#define COLOUR\n#define POINT\n"};
    for (int i = 0; i < kProgramCount; ++i) {
        Program& program = programs_[i];
        program = {};
        program.id = linkProgram(defines[i]);
        if (!program.id) {
            deleteGlObjects();
            return false;
        }
        program.projection = glGetUniformLocation(program.id, "u_projection");
        glUseProgram(program.id);
        if (GLint sampler = glGetUniformLocation(program.id, "u_texture"); sampler >= 0) glUniform1i(sampler, 0);
    }

    std::vector<GLushort> indices(kMaxBatchQuads * 6);
    for (size_t quad = 0; quad < kMaxBatchQuads; ++quad) {
        const auto first = static_cast<GLushort>(quad * 4);
        // bl, br, tl, tr -> two triangles sharing the diagonal.
        const GLushort corners[6] = {first, static_cast<GLushort>(first + 1), static_cast<GLushort>(first + 2),
                                     static_cast<GLushort>(first + 2), static_cast<GLushort>(first + 1),
                                     static_cast<GLushort>(first + 3)};
        std::copy(std::begin(corners), std::end(corners), indices.begin() + static_cast<ptrdiff_t>(quad * 6));
    }
    glGenBuffers(1, &vertexBuffer_);
    glGenBuffers(1, &indexBuffer_);
    glGenBuffers(1, &depthBuffer_);
    GLint range[2] = {0, 0};
    GLint precision = 0;
    glGetShaderPrecisionFormat(GL_FRAGMENT_SHADER, GL_HIGH_FLOAT, range, &precision);
    highpFragments_ = precision >= 23;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)), indices.data(),
                 GL_STATIC_DRAW);
    pending_.reserve(1024);

    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    windowFramebuffer_ = framebuffer;
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    viewWidth_ = viewport[2];
    viewHeight_ = viewport[3];
    designSize_ = Size(static_cast<float>(viewWidth_), static_cast<float>(viewHeight_));
    GLfloat pointSizes[2] = {0, 0};
    glGetFloatv(GL_ALIASED_POINT_SIZE_RANGE, pointSizes);
    maxPointSize_ = std::min(pointSizes[1], kMaxPointSprite);
    invalidates_ = BackdropCache::contextIsGles3();
    ready_ = true;
    resetState();
    return true;
}

void GlesRenderer::deleteGlObjects() {
    for (auto& texture : textures_) {
        GLuint name = texture->gpuName;
        if (name && texture->gpuGeneration == generation_) glDeleteTextures(1, &name);
    }
    for (auto& target : targets_) {
        GLuint name = target->gpuFramebuffer;
        if (name && target->gpuGeneration == generation_) glDeleteFramebuffers(1, &name);
    }
    for (Program& program : programs_) {
        if (program.id) glDeleteProgram(program.id);
    }
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
    if (depthBuffer_) glDeleteBuffers(1, &depthBuffer_);
    backdrop_.release();
    forgetGlNames();
}

void GlesRenderer::forgetGlNames() {
    for (auto& texture : textures_) {
        if (texture->gpuGeneration == generation_) {
            texture->gpuName = 0;
            texture->uploadedVersion = 0;
        }
    }
    for (auto& target : targets_) {
        if (target->gpuGeneration != generation_) continue;
        target->gpuFramebuffer = 0;
        target->noteRestoredFromSnapshot();  // the snapshot is what it shows from now on
    }
    textures_.clear();
    targets_.clear();
    for (Program& program : programs_) program = {};
    vertexBuffer_ = 0;
    indexBuffer_ = 0;
    depthBuffer_ = 0;
    depthPass_ = false;
    backdrop_.forget();
    clearBatch();
    forgetWindowBatches();
    targetStack_.clear();
    ready_ = false;
}

void GlesRenderer::resetState() {
    if (!ready_) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    depthPass_ = false;
    glDisable(GL_STENCIL_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glActiveTexture(GL_TEXTURE0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kTexCoord);
    glEnableVertexAttribArray(kColor);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    glDisableVertexAttribArray(kDepth);
    glVertexAttrib4f(kDepth, 0, 0, 0, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glColorMask(mask_.r, mask_.g, mask_.b, mask_.a);
    boundProgram_ = 0;
    boundTexture_ = 0;
    blendKnown_ = false;
    funcKnown_ = false;
    glUseProgram(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    for (Program& program : programs_) program.projectionStamp = 0;
}

// --- Frames -------------------------------------------------------------------------------------

void GlesRenderer::beginFrame(Size viewPixels, Size designSize, Color4F clearColor) {
    drawCalls_ = 0;
    quads_ = 0;
    pixels_ = 0;
    use_ = {};
    clearBatch();
    forgetWindowBatches();  // a frame that never ended shows nothing of itself
    if (!targetStack_.empty()) {
        log("gles: a frame began with %zu render targets still pushed", targetStack_.size());
        targetStack_.clear();
    }
    inFrame_ = true;
    windowClear_.reset();
    if (!ready_) return;
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    windowFramebuffer_ = framebuffer;
    viewWidth_ = std::max(0, static_cast<int>(viewPixels.width));
    viewHeight_ = std::max(0, static_cast<int>(viewPixels.height));
    designSize_ = designSize.isEmpty() ? viewPixels : designSize;
    mask_ = ColorMask::all();
    resetState();
    applyTopOfStack();
    glGetIntegerv(GL_DEPTH_BITS, &windowDepthBits_);
    depthBits_ = options_.depthCovers && highpFragments_ ? windowDepthBits_ : 0;
    // Done before the first drawing into the window, which may make it needless.
    windowClear_ = clearColor;
}

void GlesRenderer::settleWindowClear(bool replacedWhole) {
    if (!windowClear_ || !ready_) return;
    const Color4F color = *windowClear_;
    windowClear_.reset();
    if (!targetStack_.empty()) glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer_));
#ifndef __EMSCRIPTEN__
    // A clear would cost a pass over the window and make a copy into it wait for that pass; tile
    // GPUs need only be told that the old pixels need not be loaded. GL ES 2 keeps the clear for that.
    if (replacedWhole && invalidates_ && options_.backdropCopies) {
        const GLenum colour = windowFramebuffer_ == 0 ? GL_COLOR : GL_COLOR_ATTACHMENT0;
        glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &colour);
        ++use_.clearsLeftOut;
    } else
#endif
    {
        const bool masked = mask_ != ColorMask::all();
        if (masked) glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClearColor(color.r, color.g, color.b, color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        if (masked) glColorMask(mask_.r, mask_.g, mask_.b, mask_.a);
    }
    if (!targetStack_.empty()) applyTopOfStack();
}

void GlesRenderer::endFrame() {
    drawWindowBatches();
    settleWindowClear(false);  // nothing was drawn into the window
    if (ready_ && targetStack_.empty()) letDepthGo();
    lastFrameDrawCalls_ = drawCalls_;
    lastFrameQuads_ = quads_;
    lastFramePixels_ = pixels_;
    lastFrameUse_ = use_;
    if (ready_) backdrop_.endFrame();
    inFrame_ = false;
    releaseUnused();
}

void GlesRenderer::releaseUnused() {
    if (!ready_) return;
    // Only this renderer still refers to them: nobody can draw them again.
    std::erase_if(textures_, [this](RefPtr<Texture2D>& texture) {
        if (texture->getReferenceCount() > 1) return false;
        GLuint name = texture->gpuName;
        if (name && texture->gpuGeneration == generation_) glDeleteTextures(1, &name);
        if (boundTexture_ == name) boundTexture_ = 0;
        texture->gpuName = 0;
        interiors_.forget(texture->contentVersion);
        return true;
    });
    std::erase_if(targets_, [this](RefPtr<RenderTarget>& target) {
        if (target->getReferenceCount() > 1) return false;
        GLuint name = target->gpuFramebuffer;
        if (name && target->gpuGeneration == generation_) glDeleteFramebuffers(1, &name);
        target->gpuFramebuffer = 0;
        return true;
    });
}

// --- Batching -----------------------------------------------------------------------------------

namespace {
// Blends that give the source itself when its alpha is one, colour and alpha alike.
bool isNormalBlend(BlendFunc blend) {
    return blend == BlendFunc::premultiplied() || blend == BlendFunc::straightAlpha();
}

bool allWhite(std::span<const Quad> quads) {
    return std::all_of(quads.begin(), quads.end(), [](const Quad& q) {
        for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
            if ((v->color.r & v->color.g & v->color.b & v->color.a) != 255) return false;
        }
        return true;
    });
}

// A quad in colour (0, 0, 0, 0) shades every pixel to zero, whatever its picture.
bool isClear(const Quad& q) {
    uint32_t any = 0;
    for (const Vertex* v : {&q.bl, &q.br, &q.tl, &q.tr}) any |= v->color.r | v->color.g | v->color.b | v->color.a;
    return any == 0;
}

bool allOpaque(std::span<const Quad> quads) {
    return std::all_of(quads.begin(), quads.end(), [](const Quad& q) {
        return (q.bl.color.a & q.br.color.a & q.tl.color.a & q.tr.color.a) == 255;
    });
}
}  // namespace

void GlesRenderer::submit(Texture2D* texture, BlendFunc blend, ShaderKind shader, std::span<const Quad> quads,
                          bool trimmable) {
    if (quads.empty()) return;
    if (!blend::isValidFactor(blend.src) || !blend::isValidFactor(blend.dst)) {
        static bool logged = false;
        if (!logged) log("gles: blend factors 0x%x, 0x%x are not GL ES 2 ones; drawing premultiplied", blend.src, blend.dst);
        logged = true;
        blend = BlendFunc::premultiplied();
    }
    if (shader == ShaderKind::ColorOnly) texture = nullptr;
    if (shader == ShaderKind::TextureColor && !texture) return;
    // Faded-out sprites: a zero source leaves the destination as it is under such a blend.
    if (options_.trimQuads && QuadTrimmer::zeroSourceKeepsDestination(blend) &&
        std::any_of(quads.begin(), quads.end(), isClear)) {
        shown_.clear();
        std::copy_if(quads.begin(), quads.end(), std::back_inserter(shown_), [](const Quad& q) { return !isClear(q); });
        use_.trimmedQuads += static_cast<int>(quads.size() - shown_.size());
        quads = shown_;
        if (quads.empty()) return;
    }
    if (!pending_.empty() && (texture != batchTexture_ || !(blend == batchBlend_) || shader != batchShader_)) flush();
    if (pending_.empty()) batchOpaque_ = batchWhite_ = batchPoints_ = true;
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchShader_ = shader;
    // What the batch is; whether a shortcut makes use of it is decided when it is drawn.
    batchWhite_ = batchWhite_ && allWhite(quads);
    batchOpaque_ = batchOpaque_ && isNormalBlend(blend) && mask_ == ColorMask::all() &&
                   (!texture || texture->isOpaque()) && allOpaque(quads);
    const bool mayTrim = trimmable && options_.trimQuads && texture && QuadTrimmer::zeroSourceKeepsDestination(blend) &&
                         (texture->coverage().known() || texture->drawnBox());
    // Only a normal blend at full alpha leaves a picture's own colour whatever was under it.
    const bool covers = coversWanted() && defersWindow() && isNormalBlend(blend) && mask_ == ColorMask::all();
    if (!texture || (!mayTrim && !options_.pointSprites)) {
        batchPoints_ = false;
        if (!covers) {
            append(quads, nextOrder_);
            return;
        }
        for (const Quad& quad : quads) appendPicture(quad, {&quad, 1}, true);
        return;
    }
    const float scale = pixelsPerPoint();
    const PixelSpace space = pixelSpace();
    if (!options_.pointSprites) batchPoints_ = false;
    for (const Quad& quad : quads) {
        if (batchPoints_) {
            if (const auto point = pointSpriteFor(quad, space)) {  // whole, as a point
                points_.push_back(*point);
                appendPicture(quad, {&quad, 1}, covers);
                continue;
            }
            batchPoints_ = false;
            points_.clear();
        }
        trimmed_.clear();
        if (mayTrim && trimmer_.trim(*texture, quad, scale, trimmed_)) {
            ++use_.trimmedQuads;
            appendPicture(quad, trimmed_, covers);
        } else {
            appendPicture(quad, {&quad, 1}, covers);
        }
    }
}

void GlesRenderer::appendPicture(const Quad& quad, std::span<const Quad> drawn, bool covers) {
    if (covers && (quad.bl.color.a & quad.br.color.a & quad.tl.color.a & quad.tr.color.a) == 255) {
        const size_t first = covers_.size();
        if (batchShader_ == ShaderKind::ColorOnly) {
            covers_.push_back(quad);  // the same triangles: exactly its pixels
        } else {
            interiors_.coversOf(*batchTexture_, quad, covers_);
        }
        // A cover costs its triangles and its pixels whatever it hides: only one over a few
        // layers of what was drawn before it pays.
        // (A cover only adds to what lies hidden, never to what lies under the next one.)
        const float pixels = pixelsPerPoint();
        size_t kept = first;
        for (size_t k = first; k < covers_.size(); ++k) {
            const Quad& cover = covers_[k];
            const float area = quadArea(cover);
            const float onScreen = area * pixels;
            const Rect box = boundsOf({&cover, 1});
            if (onScreen < kMinCoverPixels || depthPlan_.pixelsUnder(box) < kMinLayersUnder * onScreen) continue;
            depthPlan_.addCover(box, area, onScreen, nextOrder_);
            covers_[kept++] = cover;
        }
        covers_.resize(kept);
        coverOrder_.resize(kept, nextOrder_);
    }
    if (covers) addDrawn(drawn);
    append(drawn, nextOrder_);
    ++nextOrder_;
}

void GlesRenderer::addDrawn(std::span<const Quad> quads) {
    if (quads.empty()) return;
    double area = 0;
    for (const Quad& q : quads) area += quadArea(q);
    depthPlan_.addDrawn(boundsOf(quads), area * pixelsPerPoint());
}

void GlesRenderer::append(std::span<const Quad> quads, uint32_t order) {
    while (!quads.empty()) {
        const size_t room = kMaxBatchQuads - pending_.size();
        const size_t take = std::min(room, quads.size());
        pending_.insert(pending_.end(), quads.begin(), quads.begin() + static_cast<ptrdiff_t>(take));
        pendingOrder_.insert(pendingOrder_.end(), take, order);
        quads = quads.subspan(take);
        if (pending_.size() == kMaxBatchQuads) flush();  // the batch's flags go on as they are
    }
}

void GlesRenderer::clearBatch() {
    pending_.clear();
    pendingOrder_.clear();
    points_.clear();
}

PixelSpace GlesRenderer::pixelSpace() const {
    if (!targetStack_.empty()) {
        const RenderTarget& target = *targetStack_.back().target;
        return {1, 1, static_cast<float>(target.getPixelsWide()), static_cast<float>(target.getPixelsHigh()),
                maxPointSize_};
    }
    if (designSize_.isEmpty()) return {};
    return {static_cast<float>(viewWidth_) / designSize_.width, static_cast<float>(viewHeight_) / designSize_.height,
            static_cast<float>(viewWidth_), static_cast<float>(viewHeight_), maxPointSize_};
}

float GlesRenderer::pixelsPerPoint() const {
    if (!targetStack_.empty() || designSize_.isEmpty()) return 1;
    return static_cast<float>(viewWidth_) / designSize_.width * static_cast<float>(viewHeight_) / designSize_.height;
}

void GlesRenderer::flush() {
    if (pending_.empty()) return;
    if (drawingDropped()) {
        clearBatch();
        return;
    }
    if (!defersWindow()) {
        drawPending();
        return;
    }
    if (coversWanted()) {
        if (!depthPlan_.gathering()) addDrawn(pending_);  // gathered without looking
        depthPlan_.endBatch();
    }
    const bool points = batchPoints_ && points_.size() == pending_.size();
    windowBatches_.push_back({batchTexture_, batchBlend_, batchShader_, mask_, batchOpaque_, batchWhite_, points});
    windowSpans_.push_back({batchTexture_, batchBlend_, mask_, points, windowQuads_.size(), pending_.size()});
    windowPointFirst_.push_back(windowPoints_.size());
    windowQuads_.insert(windowQuads_.end(), pending_.begin(), pending_.end());
    windowOrder_.insert(windowOrder_.end(), pendingOrder_.begin(), pendingOrder_.end());
    if (points) windowPoints_.insert(windowPoints_.end(), points_.begin(), points_.end());
    clearBatch();
}

void GlesRenderer::drawWindowBatches() {
    flush();
    if (windowBatches_.empty()) return;
    const ColorMask mask = mask_;
    if (targetStack_.empty() && ready_) {
        const bool hiding = options_.hideCovered;
        if (hiding) {
            hidden_.find(windowSpans_, windowQuads_, pixelSpace());
            use_.hiddenQuads += hidden_.leftOut() + hidden_.cut();
        }
        // Before the depth pass, so that on tile GPUs the window's pass starts with it.
        settleWindowClear(firstDrawnReplacesWindow(hiding));
        planDepthPass();
        auto takeUp = [this](const WindowBatch& batch) {
            batchTexture_ = batch.texture.get();
            batchBlend_ = batch.blend;
            batchShader_ = batch.shader;
            batchOpaque_ = batch.opaque;
            batchWhite_ = batch.white;
            batchPoints_ = batch.points;
            if (batch.mask != mask_) {
                mask_ = batch.mask;
                glColorMask(mask_.r, mask_.g, mask_.b, mask_.a);
            }
        };
        // A backdrop at the bottom goes in before the depth pass: a copy into the window after
        // draws into it makes the driver finish those first (and ends a tile GPU's pass). Nothing
        // lies under it, so testing depth would spare none of its pixels.
        size_t firstBatch = 0;
        if (const auto backdrop = leadingBackdrop(hiding)) {
            const size_t quad = windowSpans_[*backdrop].first;
            takeUp(windowBatches_[*backdrop]);
            pending_.push_back(windowQuads_[quad]);
            pendingOrder_.push_back(windowOrder_[quad]);
            drawPending();
            firstBatch = *backdrop + 1;  // the batches before it draw nothing
        }
        const bool depth = beginDepthPass();
        for (size_t b = firstBatch; b < windowBatches_.size(); ++b) {
            const WindowBatch& batch = windowBatches_[b];
            const HiddenQuads::Batch& span = windowSpans_[b];
            takeUp(batch);
            // Batches drawn over whatever the covers say: the same pixels, without the depth reads.
            if (depth && span.count > 0) testDepth(depthPlan_.tests(b));
            for (size_t i = span.first; i < span.first + span.count; ++i) {
                const bool kept = !hiding || hidden_.keeps(i);
                const std::span<const Quad> quads = kept ? std::span<const Quad>(&windowQuads_[i], 1)
                                                         : hidden_.piecesOf(i);  // pieces: never points
                if (pending_.size() + quads.size() > kMaxBatchQuads) drawPending();
                pending_.insert(pending_.end(), quads.begin(), quads.end());
                pendingOrder_.insert(pendingOrder_.end(), quads.size(), windowOrder_[i]);
                if (batch.points && kept) points_.push_back(windowPoints_[windowPointFirst_[b] + (i - span.first)]);
            }
            if (!pending_.empty()) drawPending();
        }
        if (depth) endDepthPass();
        letDepthGo();
        if (mask != mask_) {
            mask_ = mask;
            glColorMask(mask_.r, mask_.g, mask_.b, mask_.a);
        }
    }
    forgetWindowBatches();
}

void GlesRenderer::planDepthPass() {
    batchFirstOrder_.clear();
    batchShading_.clear();
    if (coversWanted() && depthPlan_.batches() == windowBatches_.size()) {
        const bool hiding = options_.hideCovered;
        for (size_t b = 0; b < windowBatches_.size(); ++b) {
            const WindowBatch& batch = windowBatches_[b];
            const HiddenQuads::Batch& span = windowSpans_[b];
            batchFirstOrder_.push_back(span.count > 0 ? windowOrder_[span.first] : UINT32_MAX);
            batchShading_.push_back(keptBackdrop(b, hiding)                  ? 0.0
                                    : batch.shader == ShaderKind::ColorOnly ? kColourShading
                                    : batch.opaque && options_.opaqueBatches ? kUnblendedShading
                                                                             : 1.0);
        }
    }
    depthPlan_.decide(batchFirstOrder_, batchShading_, static_cast<double>(viewWidth_) * viewHeight_);
}

bool GlesRenderer::replacesWindow(const Quad& quad, bool opaque, bool points) const {
    return opaque && !points && BackdropCache::coversView(quad, designSize_);
}

bool GlesRenderer::isBackdrop(const Quad& quad, size_t count, ShaderKind shader, bool opaque, bool white) const {
    return options_.backdropCopies && targetStack_.empty() && count == 1 && shader == ShaderKind::TextureColor &&
           white && replacesWindow(quad, opaque, false);
}

bool GlesRenderer::keptBackdrop(size_t b, bool hiding) const {
    const WindowBatch& batch = windowBatches_[b];
    const HiddenQuads::Batch& span = windowSpans_[b];
    return span.count == 1 && (!hiding || hidden_.keeps(span.first)) &&
           isBackdrop(windowQuads_[span.first], 1, batch.shader, batch.opaque, batch.white);
}

std::optional<size_t> GlesRenderer::firstDrawingBatch(bool hiding) const {
    for (size_t b = 0; b < windowSpans_.size(); ++b) {
        const HiddenQuads::Batch& span = windowSpans_[b];
        for (size_t i = span.first; i < span.first + span.count; ++i) {
            if (!hiding || hidden_.keeps(i) || !hidden_.piecesOf(i).empty()) return b;
        }
    }
    return std::nullopt;
}

std::optional<size_t> GlesRenderer::leadingBackdrop(bool hiding) const {
    const std::optional<size_t> b = firstDrawingBatch(hiding);
    if (!b) return std::nullopt;
    const WindowBatch& batch = windowBatches_[*b];
    const bool backdrop = keptBackdrop(*b, hiding) && !batch.points && batch.mask == ColorMask::all();
    return backdrop ? b : std::nullopt;
}

bool GlesRenderer::firstDrawnReplacesWindow(bool hiding) const {
    const std::optional<size_t> b = firstDrawingBatch(hiding);
    if (!b) return false;
    const WindowBatch& batch = windowBatches_[*b];
    const HiddenQuads::Batch& span = windowSpans_[*b];
    for (size_t i = span.first; i < span.first + span.count; ++i) {
        if (!hiding || hidden_.keeps(i)) return replacesWindow(windowQuads_[i], batch.opaque, batch.points);
        if (!hidden_.piecesOf(i).empty()) return false;  // a cut piece covers less than the window
    }
    return false;
}

void GlesRenderer::forgetWindowBatches() {
    windowBatches_.clear();
    windowSpans_.clear();
    windowQuads_.clear();
    windowOrder_.clear();
    covers_.clear();
    coverOrder_.clear();
    depthPlan_.clear();
    nextOrder_ = 0;
    windowPoints_.clear();
    windowPointFirst_.clear();
}

void GlesRenderer::drawPending() {
    if (targetStack_.empty()) {
        settleWindowClear(!pending_.empty() && replacesWindow(pending_.front(), batchOpaque_, batchPoints_));
    }
    const bool points = batchPoints_ && options_.pointSprites && batchShader_ == ShaderKind::TextureColor &&
                        points_.size() == pending_.size();
    const bool white = batchWhite_ && options_.whiteBatches;
    const int which = batchShader_ == ShaderKind::ColorOnly ? kColorOnlyProgram
                      : points                               ? kPointProgram
                      : white                                ? kTextureOnlyProgram
                                                             : kTextureColorProgram;
    Program& program = programs_[which];
    if (batchShader_ == ShaderKind::TextureColor && !bindTexture(*batchTexture_)) {
        clearBatch();
        return;
    }
    useProgram(program);
    const bool unblended = batchOpaque_ && options_.opaqueBatches;
    applyBlend(batchBlend_, unblended);
    if (unblended && !(batchBlend_ == BlendFunc::disabled())) ++use_.opaqueBatches;
    if (white && which == kTextureOnlyProgram) ++use_.whiteBatches;
    if (points) use_.pointSprites += static_cast<int>(points_.size());
    if (points) {
        if (depthPass_) uploadDepths(1);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(points_.size() * sizeof(Vertex)), points_.data(),
                     GL_STREAM_DRAW);
        glDrawArrays(GL_POINTS, 0, static_cast<GLsizei>(points_.size()));
    } else if (!drawBackdropCopy()) {
        drawQuads(pending_);
    }
    double pixels = 0;
    const PixelSpace space = pixelSpace();
    for (const Quad& quad : pending_) pixels += shadedPixels(quad, space);
    pixels_ += pixels;
    if (!targetStack_.empty()) {
        RenderTarget& target = *targetStack_.back().target;
        // Where alpha is one it stays one: alpha masked off, composed over, or a blend that adds to it.
        const bool keepsAlphaOne = !mask_.a || target.hasCoverageAlpha() || batchBlend_.dst == blend::ONE ||
                                   batchBlend_ == BlendFunc::premultiplied();
        target.noteDrawn(boundsOf(pending_), keepsAlphaOne);
    }
    ++drawCalls_;
    quads_ += pending_.size();
    clearBatch();
}

void GlesRenderer::drawQuads(std::span<const Quad> quads) {
    if (depthPass_) uploadDepths(4);  // the pending pictures' (a backdrop copy stands for its one quad)
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(Quad)), quads.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads.size() * 6), GL_UNSIGNED_SHORT, nullptr);
}

bool GlesRenderer::beginDepthPass() {
    const uint32_t levels = depthLevels(depthBits_);
    if (!coversWanted() || !depthPlan_.on() || nextOrder_ >= levels || levels == 0) return false;
    // Front to back, so each cover is tested against the nearer ones before it is written.
    std::vector<Quad>& quads = frontToBack_;
    quads.clear();
    depths_.clear();
    for (size_t c = covers_.size(); c-- > 0;) {
        if (!depthPlan_.keepsCover(c)) continue;
        quads.push_back(covers_[c]);
        depths_.insert(depths_.end(), 4, depthOf(coverOrder_[c], depthBits_));
    }
    glDepthMask(GL_TRUE);
    glClearDepthf(1.0f);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    applyBlend(BlendFunc::disabled(), true);
    useProgram(programs_[kColorOnlyProgram]);
    glEnableVertexAttribArray(kDepth);
    for (size_t first = 0; first < quads.size(); first += kMaxBatchQuads) {
        const size_t count = std::min(kMaxBatchQuads, quads.size() - first);
        uploadDepthValues(std::span<const float>(depths_).subspan(first * 4, count * 4));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Quad)), quads.data() + first,
                     GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    }
    use_.depthCovers += static_cast<int>(quads.size());
    quads.clear();
    glColorMask(mask_.r, mask_.g, mask_.b, mask_.a);
    glDepthMask(GL_FALSE);
    glDepthFunc(GL_LEQUAL);  // a picture's own depth passes, what is under a nearer cover does not
    depthPass_ = true;
    testDepth(false);  // each batch turns it on where it pays
    return true;
}

void GlesRenderer::testDepth(bool on) {
    if (on == depthPass_) return;
    if (on) {
        glEnable(GL_DEPTH_TEST);
        glEnableVertexAttribArray(kDepth);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDisableVertexAttribArray(kDepth);
        glVertexAttrib4f(kDepth, 0, 0, 0, 1);
    }
    depthPass_ = on;
}

void GlesRenderer::endDepthPass() { testDepth(false); }

void GlesRenderer::letDepthGo() {
#ifndef __EMSCRIPTEN__
    // Each group's depth pass starts from a clear: what is in depth now is never read again, and a
    // tile GPU need not write it out to memory (or read it in for a group that does not use it).
    if (!invalidates_ || windowDepthBits_ <= 0) return;
    const GLenum depth = windowFramebuffer_ == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    glInvalidateFramebuffer(GL_FRAMEBUFFER, 1, &depth);
#endif
}

void GlesRenderer::uploadDepths(size_t vertices) {
    depths_.clear();
    for (const uint32_t order : pendingOrder_) depths_.insert(depths_.end(), vertices, depthOf(order, depthBits_));
    uploadDepthValues(depths_);
}

void GlesRenderer::uploadDepthValues(std::span<const float> depths) {
    glBindBuffer(GL_ARRAY_BUFFER, depthBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(depths.size() * sizeof(float)), depths.data(),
                 GL_STREAM_DRAW);
    glVertexAttribPointer(kDepth, 1, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
}

void GlesRenderer::useProgram(Program& program) {
    if (boundProgram_ != program.id) {
        glUseProgram(program.id);
        boundProgram_ = program.id;
    }
    if (program.projectionStamp != projectionStamp_) {
        glUniform4fv(program.projection, 1, projection_);
        program.projectionStamp = projectionStamp_;
    }
}

bool GlesRenderer::drawBackdropCopy() {
    // One plain opaque quad over the whole window, from a picture the CPU would filter pixel by pixel.
    if (pending_.empty() || !isBackdrop(pending_.front(), pending_.size(), batchShader_, batchOpaque_, batchWhite_)) {
        return false;
    }
    const BackdropCache::View view{viewWidth_, viewHeight_, designSize_};
    const auto key = BackdropCache::keyFor(pending_.front(), *batchTexture_, view);
    if (!key) return false;
    const BackdropCache::Use use = backdrop_.use(*key);
    if (use == BackdropCache::Use::Quad) return false;
    if (use == BackdropCache::Use::Build) {
        const bool building = backdrop_.beginBuild(*key);
        boundTexture_ = 0;  // making the framebuffer's texture left none bound
        if (building && bindTexture(*batchTexture_)) {
            drawQuads(pending_);
            backdrop_.endBuild(*key);
            boundTexture_ = backdrop_.texture();  // left bound by endBuild
        }
        applyTopOfStack();
        if (!backdrop_.holds(*key)) {
            bindTexture(*batchTexture_);
            return false;
        }
    }
    if (mask_ == ColorMask::all() &&
        backdrop_.blitCopy(static_cast<uint32_t>(windowFramebuffer_), viewWidth_, viewHeight_)) {
        ++use_.backdropCopies;
        return true;
    }
    glBindTexture(GL_TEXTURE_2D, backdrop_.texture());
    boundTexture_ = backdrop_.texture();
    const Quad copy = BackdropCache::copyQuad(designSize_);
    drawQuads({&copy, 1});
    ++use_.backdropCopies;
    return true;
}

void GlesRenderer::applyBlend(BlendFunc blend, bool opaque) {
    // Blending that gives the source alone is left off: the rasteriser then need not read what is there.
    const bool on = !opaque && !(blend == BlendFunc::disabled());
    if (!blendKnown_ || on != blendOn_) {
        if (on) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        blendOn_ = on;
        blendKnown_ = true;
    }
    const bool coverage = coverageAlpha();
    if (on && (!funcKnown_ || !(blend == appliedBlend_) || coverage != appliedCoverage_)) {
        if (coverage) {
            glBlendFuncSeparate(blend.src, blend.dst, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            glBlendFunc(blend.src, blend.dst);
        }
        appliedBlend_ = blend;
        appliedCoverage_ = coverage;
        funcKnown_ = true;
    }
}

bool GlesRenderer::coverageAlpha() const {
    return !targetStack_.empty() && targetStack_.back().target && targetStack_.back().target->hasCoverageAlpha();
}

void GlesRenderer::setColorMask(ColorMask mask) {
    flush();  // kept window batches keep their own mask
    mask_ = mask;
    if (ready_) glColorMask(mask.r, mask.g, mask.b, mask.a);
}

// --- Textures -----------------------------------------------------------------------------------

bool GlesRenderer::bindTexture(Texture2D& texture) {
    if (texture.gpuGeneration != generation_ || texture.gpuName == 0) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        texture.gpuName = name;
        texture.gpuGeneration = generation_;
        texture.uploadedVersion = 0;
        texture.gpuNearest = false;
        boundTexture_ = name;
        textures_.emplace_back(&texture);
    } else if (boundTexture_ != texture.gpuName) {
        glBindTexture(GL_TEXTURE_2D, texture.gpuName);
        boundTexture_ = texture.gpuName;
    }
    if (texture.gpuNearest != texture.nearestSampling()) {
        const GLint filter = texture.nearestSampling() ? GL_NEAREST : GL_LINEAR;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        texture.gpuNearest = texture.nearestSampling();
    }
    if (texture.uploadedVersion != texture.contentVersion) {
        const Image* image = texture.pixels();
        if (!image || image->empty()) {
            log("gles: texture %s has no pixels to upload", texture.getSourcePath().c_str());
            return false;
        }
        if (const auto rows = texture.changedSince(texture.uploadedVersion)) {
            // Whole rows: GLES 2 cannot skip the part of a row left of the box.
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, rows->y0, image->width, rows->y1 - rows->y0, GL_RGBA,
                            GL_UNSIGNED_BYTE, image->pixel(0, rows->y0));
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->width, image->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         image->rgba.data());
        }
        texture.uploadedVersion = texture.contentVersion;
        texture.dropPixelsIfReloadable();
    }
    return true;
}

// --- Render targets -----------------------------------------------------------------------------

bool GlesRenderer::ensureTarget(RenderTarget& target) {
    if (target.gpuGeneration == generation_ && target.gpuFramebuffer) return true;
    // The texture holds the last snapshot, so uploading it brings the picture back.
    if (!bindTexture(*target.getTexture())) return false;
    target.getTexture()->markDrawnOnGpu();  // from now on its CPU pixels say nothing about its shape
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.getTexture()->gpuName, 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("gles: %d x %d render target incomplete (0x%x)", target.getPixelsWide(), target.getPixelsHigh(), status);
        glDeleteFramebuffers(1, &framebuffer);
        applyTopOfStack();
        return false;
    }
    target.gpuFramebuffer = framebuffer;
    target.gpuGeneration = generation_;
    target.noteRestoredFromSnapshot();
    targets_.emplace_back(&target);
    applyTopOfStack();
    return true;
}

void GlesRenderer::pushTarget(RenderTarget* target) {
    drawWindowBatches();  // what the window drew so far may show the target as it was
    if (!inFrame_ && targetStack_.empty() && ready_) {
        // Drawn between frames: the state may have moved, and the window's framebuffer with it
        // (popping back must not bind the one of the last frame).
        resetState();
        GLint framebuffer = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
        windowFramebuffer_ = framebuffer;
    }
    TargetEntry entry{target, false};
    if (target && ready_) entry.usable = ensureTarget(*target);
    if (!target) log("gles: pushTarget without a target");
    targetStack_.push_back(entry);
    if (entry.usable) target->drawnSinceSnapshot = true;
    applyTopOfStack();
}

void GlesRenderer::popTarget() {
    flush();
    if (targetStack_.empty()) {
        log("gles: popTarget without a pushed target");
        return;
    }
    targetStack_.pop_back();
    applyTopOfStack();
}

void GlesRenderer::applyTopOfStack() {
    if (!ready_) return;
    if (!targetStack_.empty()) {
        const TargetEntry& top = targetStack_.back();
        if (!top.usable) return;
        glBindFramebuffer(GL_FRAMEBUFFER, top.target->gpuFramebuffer);
        glViewport(0, 0, top.target->getPixelsWide(), top.target->getPixelsHigh());
        setProjection(static_cast<float>(top.target->getPixelsWide()), static_cast<float>(top.target->getPixelsHigh()));
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(windowFramebuffer_));
    glViewport(0, 0, viewWidth_, viewHeight_);
    setProjection(designSize_.width, designSize_.height);
}

void GlesRenderer::setProjection(float width, float height) {
    // Exact fit: (0, 0) .. (width, height) covers the whole viewport.
    const float next[4] = {2.0f / std::max(width, 1e-6f), 2.0f / std::max(height, 1e-6f), -1.0f, -1.0f};
    if (std::equal(std::begin(next), std::end(next), std::begin(projection_))) return;
    std::copy(std::begin(next), std::end(next), std::begin(projection_));
    ++projectionStamp_;
}

void GlesRenderer::clear(Color4F color) {
    drawWindowBatches();
    if (drawingDropped()) return;
    if (targetStack_.empty()) settleWindowClear(false);
    glClearColor(color.r, color.g, color.b, color.a);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!targetStack_.empty()) targetStack_.back().target->noteCleared(color, mask_);
}

// --- Reading back -------------------------------------------------------------------------------

Image GlesRenderer::readTargetPixels(RenderTarget& target) {
    drawWindowBatches();
    // No picture rather than a blank one, which would pass for the real one (and be saved over a good file).
    if (!ready_ || !ensureTarget(target)) return {};
    return readFramebufferTopDown(target.gpuFramebuffer, target.getPixelsWide(), target.getPixelsHigh());
}

Image GlesRenderer::readFramePixels() {
    drawWindowBatches();
    if (!ready_) return {};
    if (inFrame_) settleWindowClear(false);
    return readFramebufferTopDown(static_cast<uint32_t>(windowFramebuffer_), viewWidth_, viewHeight_);
}

// --- Context loss -------------------------------------------------------------------------------

void GlesRenderer::snapshotTargets() {
    drawWindowBatches();
    if (!ready_) return;
    for (auto& target : targets_) {
        if (!target->drawnSinceSnapshot || target->gpuGeneration != generation_) continue;
        target->storeSnapshot(
            readFramebufferBottomUp(target->gpuFramebuffer, target->getPixelsWide(), target->getPixelsHigh()));
    }
}

void GlesRenderer::contextLost() {
    // The objects died with the context: forget their names, call no GL.
    forgetGlNames();
    inFrame_ = false;
    windowClear_.reset();
}

void GlesRenderer::contextRecreated() {
    if (ready_) forgetGlNames();
    generation_ = nextGeneration();
    if (!createGlObjects()) log("gles: cannot rebuild the renderer in the new context");
}

}  // namespace tarnel
