/*
 * Keeps a backdrop that fills the view as a texture of the view's own pixel size, so later frames
 * can copy it instead of drawing the source picture again. keyFor describes a quad that qualifies,
 * and use decides between drawing it, building the copy and showing the copy. A build is
 * beginBuild, the caller's drawing, then endBuild. blitCopy shows the copy by a framebuffer copy
 * and returns false where that is not possible; copyQuad gives the corners for drawing it instead.
 * endFrame frees the copy after a frame without a call to use.
 */
#include "tarnel/render/gles/BackdropCache.h"

#include <GLES2/gl2.h>
#ifndef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#endif

#include <algorithm>
#include <string_view>

#include "tarnel/base/Log.h"
#include "tarnel/render/gles/GlPixels.h"
#include "tarnel/render/gles/TextureFramebuffer.h"

namespace tarnel {
namespace {

// A copy larger than this (64 MB) costs more memory than a backdrop is worth.
constexpr long long kMaxCopyPixels = 4096LL * 4096;

}  // namespace

// GL ES 3 copies framebuffers; a GL ES 2 context (WebGL 1 among them) draws the copy as a quad.
bool BackdropCache::contextIsGles3() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    if (!version) return false;
    const std::string_view text(version);
    // The first digit is the major version: "OpenGL ES 3.2" gives 3. The prefix is tested as well
    // because desktop GL strings start with the number itself, such as "4.6", and would pass on
    // the digit alone.
    const size_t digit = text.find_first_of("0123456789");
    return digit != std::string_view::npos && text[digit] >= '3' && text.substr(0, 9) == "OpenGL ES";
#endif
}

bool BackdropCache::coversView(const Quad& quad, Size design) {
    const bool upright = quad.bl.x == quad.tl.x && quad.br.x == quad.tr.x && quad.bl.y == quad.br.y &&
                         quad.tl.y == quad.tr.y;
    if (!upright) return false;
    // Taking min and max lets a mirrored quad qualify too, with its left corners on the right.
    const float x0 = std::min(quad.bl.x, quad.br.x), x1 = std::max(quad.bl.x, quad.br.x);
    const float y0 = std::min(quad.bl.y, quad.tl.y), y1 = std::max(quad.bl.y, quad.tl.y);
    return x0 <= 0 && y0 <= 0 && x1 >= design.width && y1 >= design.height;
}

std::optional<BackdropCache::Key> BackdropCache::keyFor(const Quad& quad, const Texture2D& texture,
                                                        const View& view) {
    if (view.pixelsWide <= 0 || view.pixelsHigh <= 0 || view.design.isEmpty()) return std::nullopt;
    // Widened before multiplying, so large sides cannot overflow an int. 4096 x 4096 still passes;
    // 7680 x 4320 is 33,177,600 pixels, above the limit of 16,777,216, and gets no key.
    if (static_cast<long long>(view.pixelsWide) * view.pixelsHigh > kMaxCopyPixels) return std::nullopt;
    if (!coversView(quad, view.design)) return std::nullopt;

    Key key;
    // The version changes with the texture's pixels, so a copy made before an update no longer
    // matches.
    key.picture = texture.contentVersion;
    const Vertex* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    for (int i = 0; i < 4; ++i) {
        key.corners[i][0] = corners[i]->x;
        key.corners[i][1] = corners[i]->y;
        key.corners[i][2] = corners[i]->u;
        key.corners[i][3] = corners[i]->v;
    }
    key.pixelsWide = view.pixelsWide;
    key.pixelsHigh = view.pixelsHigh;
    key.designWide = view.design.width;
    key.designHigh = view.design.height;
    return key;
}

Quad BackdropCache::copyQuad(Size design) {
    const Color4B white{};
    // v = 0 belongs to the bottom edge here, unlike in ordinary pictures, because endBuild stores
    // the copy's rows bottom-up.
    return {{0, 0, 0, 0, white},
            {design.width, 0, 1, 0, white},
            {0, design.height, 0, 1, white},
            {design.width, design.height, 1, 1, white}};
}

BackdropCache::Use BackdropCache::use(const Key& key) {
    // Set whatever the answer is, so that endFrame keeps seen_ for the next frame's comparison.
    drawnThisFrame_ = true;
    if (holds(key)) return Use::Copy;
    // A copy pays off only if it is used again, so the same key has to come in two calls running:
    // the first gets Quad, the second Build, and the third Copy once endBuild has stored the key.
    // A backdrop that moves every frame has a new key each time and stays at Quad.
    const bool repeated = seen_ && *seen_ == key;
    seen_ = key;
    return repeated && !broken_ ? Use::Build : Use::Quad;
}

bool BackdropCache::beginBuild(const Key& key) {
    if (broken_) return false;
    // Cleared before anything can fail, so use does not offer a copy that is no longer valid.
    held_.reset();
    deleteTextureFramebuffer(scratch_);
    const auto status = makeTextureFramebuffer(key.pixelsWide, key.pixelsHigh, scratch_);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log("gles: no %d x %d backdrop copy (framebuffer 0x%x); backdrops are drawn as they are", key.pixelsWide,
            key.pixelsHigh, status);
        // Stays set until forget(), so use answers Quad from then on and the failure is not tried
        // or logged again every frame.
        broken_ = true;
        return false;
    }
    // The caller draws the backdrop next and has to restore its own viewport afterwards.
    glViewport(0, 0, key.pixelsWide, key.pixelsHigh);
    return true;
}

void BackdropCache::endBuild(const Key& key) {
    // Kept as a plain texture, not the one drawn into: Mesa waits for every frame that drew into a
    // texture before it samples it, and would do so each time the copy is drawn.
    const Image pixels = readFramebufferBottomUp(scratch_.framebuffer, key.pixelsWide, key.pixelsHigh);
    deleteTextureFramebuffer(scratch_);
    if (!copy_) glGenTextures(1, &copy_);
    glBindTexture(GL_TEXTURE_2D, copy_);
    // Drawn texel for texel: nearest gives each pixel its own texel, with one fetch.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pixels.width, pixels.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 pixels.rgba.data());
    held_ = key;
    if (contextIsGles3()) {
        // A framebuffer only read from, never drawn into: the copy is then copied, not drawn.
        if (!copyFramebuffer_) glGenFramebuffers(1, &copyFramebuffer_);
        // Replaces the caller's framebuffer binding, so the caller must bind its own target again
        // before it draws on.
        glBindFramebuffer(GL_FRAMEBUFFER, copyFramebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy_, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            // With no framebuffer to read from, blitCopy returns false, while the texture itself
            // can still be drawn as a quad.
            glDeleteFramebuffers(1, &copyFramebuffer_);
            copyFramebuffer_ = 0;
        }
    }
}

bool BackdropCache::blitCopy(uint32_t drawFramebuffer, int pixelsWide, int pixelsHigh) {
#ifdef __EMSCRIPTEN__
    (void)drawFramebuffer, (void)pixelsWide, (void)pixelsHigh;
    return false;
#else
    // The blit below is pixel for pixel, so the copy must have exactly the size asked for.
    if (!copyFramebuffer_ || !held_ || held_->pixelsWide != pixelsWide || held_->pixelsHigh != pixelsHigh) return false;
    if (!drawChecked_ || checkedFramebuffer_ != drawFramebuffer) {
        // GL ES 3 copies into no multisampled framebuffer, and one of other colour depths would
        // round the copy another way than drawing it does.
        GLint samples = 0, red = 0, green = 0, blue = 0;
        // These queries answer for the framebuffer bound at this moment, so drawFramebuffer must
        // already be bound on entry. The result is kept until another framebuffer is passed or
        // forget() is called.
        glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
        glGetIntegerv(GL_RED_BITS, &red);
        glGetIntegerv(GL_GREEN_BITS, &green);
        glGetIntegerv(GL_BLUE_BITS, &blue);
        drawTakesCopies_ = samples == 0 && red == 8 && green == 8 && blue == 8;
        checkedFramebuffer_ = drawFramebuffer;
        drawChecked_ = true;
    }
    if (!drawTakesCopies_) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, copyFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFramebuffer);
    glBlitFramebuffer(0, 0, pixelsWide, pixelsHigh, 0, 0, pixelsWide, pixelsHigh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Binds both the read and the draw side, so later reads do not come from the copy.
    glBindFramebuffer(GL_FRAMEBUFFER, drawFramebuffer);
    return true;
#endif
}

void BackdropCache::endFrame() {
    if (!drawnThisFrame_) {
        release();
        // A backdrop that comes back later has to be seen twice again before it is built.
        seen_.reset();
    }
    drawnThisFrame_ = false;
}

void BackdropCache::forget() {
    // For a lost context: its object names are void, so they are only zeroed. Deleting them in a
    // new context could hit unrelated objects that were given the same numbers.
    scratch_ = {};
    copy_ = 0;
    copyFramebuffer_ = 0;
#ifndef __EMSCRIPTEN__
    // A new context can reuse a framebuffer number for one with other properties, so the check has
    // to run again.
    drawChecked_ = false;
#endif
    held_.reset();
    seen_.reset();
    broken_ = false;
}

// Unlike forget(), this deletes GL objects and needs their context to be current. seen_ is kept,
// so after a release alone the same key is built again on its next use.
void BackdropCache::release() {
    deleteTextureFramebuffer(scratch_);
    if (copyFramebuffer_) glDeleteFramebuffers(1, &copyFramebuffer_);
    copyFramebuffer_ = 0;
    if (copy_) glDeleteTextures(1, &copy_);
    copy_ = 0;
    held_.reset();
}

}  // namespace tarnel
