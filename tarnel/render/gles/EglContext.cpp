/*
 * Sets up one process-wide EGL display on first use and makes GLES 2 contexts on it, each drawing
 * into its own texture-backed framebuffer. create goes from display to context, to an optional
 * pbuffer, to making it current and building the framebuffer; a failure at any step returns null,
 * and the half-built object's destructor frees what was made. resize builds a new framebuffer
 * through the same path. GL calls act on the current context, so makeCurrent comes before reading
 * or rebuilding.
 */
#include "tarnel/render/gles/EglContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tarnel/base/Log.h"
#include "tarnel/render/gles/GlPixels.h"
#include "tarnel/render/gles/TextureFramebuffer.h"

namespace tarnel {
namespace {

// Matches whole names in a space-separated list. Looking for "EGL_A" in "EGL_A_B EGL_A", the first
// hit is followed by '_' and rejected; the search goes on one character later and accepts the
// second, which ends the string.
bool hasExtension(const char* list, const char* name) {
    if (!list) return false;
    const size_t length = std::strlen(name);
    for (const char* at = std::strstr(list, name); at; at = std::strstr(at + 1, name)) {
        const bool startOk = at == list || at[-1] == ' ';
        const bool endOk = at[length] == ' ' || at[length] == '\0';
        if (startOk && endOk) return true;
    }
    return false;
}

// One display for the whole process: initialised on first use, never terminated (Mesa keeps
// per-display state that later contexts reuse).
struct EglDisplay {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool surfacelessContexts = false;  // EGL_KHR_surfaceless_context: no pbuffer needed
    bool tried = false;
    std::string failure;
};

EglDisplay& eglDisplay() {
    static EglDisplay state;
    if (state.tried) return state;
    // Set before anything can fail, so a failure is remembered as well: later calls return the
    // same state and text without trying again.
    state.tried = true;

    // Same pixels on every machine: Mesa's software rasteriser, no window system.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
    // The last argument, 0, keeps a value already in the environment. Both variables have to be
    // set before the display is initialised, as the driver reads them then.
    setenv("EGL_PLATFORM", "surfaceless", 0);

    // Without a display this asks for the client extensions; EGL versions lacking them return
    // null, which hasExtension takes as "not found".
    const char* clientExtensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (hasExtension(clientExtensions, "EGL_MESA_platform_surfaceless")) {
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (getPlatformDisplay) {
            EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
            if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) state.display = display;
        }
    }
    // Reached when the surfaceless platform is missing or would not initialise; the default
    // display is the second and last try.
    if (state.display == EGL_NO_DISPLAY) {
        EGLDisplay display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (display != EGL_NO_DISPLAY && eglInitialize(display, nullptr, nullptr)) state.display = display;
    }
    if (state.display == EGL_NO_DISPLAY) {
        state.failure = "no display (error 0x" + std::to_string(eglGetError()) + ")";
        return state;
    }
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        state.failure = "OpenGL ES is not offered";
        // Callers tell failure by EGL_NO_DISPLAY alone, so an initialised display that turns out
        // unusable is dropped from the state too.
        state.display = EGL_NO_DISPLAY;
        return state;
    }
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8,
                                 EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig can succeed and yet match nothing, so the count is checked as well.
    if (!eglChooseConfig(state.display, attributes, &state.config, 1, &count) || count < 1) {
        state.failure = "no RGBA8 GLES 2 config";
        state.display = EGL_NO_DISPLAY;
        return state;
    }
    // This is a display extension, so it can be asked for only once the display is initialised. It
    // decides whether create needs a pbuffer.
    state.surfacelessContexts = hasExtension(eglQueryString(state.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context");
    return state;
}

}  // namespace

bool EglContext::isAvailable() {
    // The static keeps the first answer for the life of the process, so the trial context is made
    // once at most.
    static const bool available = [] {
        EglDisplay& egl = eglDisplay();
        if (egl.display == EGL_NO_DISPLAY) {
            log("egl: off-screen GLES 2 unavailable: %s", egl.failure.c_str());
            return false;
        }
        // A real context proves the driver loads; keep whatever was current before.
        EGLContext previous = eglGetCurrentContext();
        // The trial context below is destroyed at the end of its statement, and its destructor
        // leaves no context current. The surfaces are saved with the context because
        // eglMakeCurrent needs all three to put the earlier state back.
        EGLSurface previousDraw = eglGetCurrentSurface(EGL_DRAW);
        EGLSurface previousRead = eglGetCurrentSurface(EGL_READ);
        const bool ok = EglContext::create(1, 1) != nullptr;
        if (previous != EGL_NO_CONTEXT) eglMakeCurrent(egl.display, previousDraw, previousRead, previous);
        return ok;
    }();
    return available;
}

std::unique_ptr<EglContext> EglContext::create(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        log("egl: refusing a %d x %d framebuffer", width, height);
        return nullptr;
    }
    EglDisplay& egl = eglDisplay();
    if (egl.display == EGL_NO_DISPLAY) {
        log("egl: off-screen GLES 2 unavailable: %s", egl.failure.c_str());
        return nullptr;
    }
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(egl.display, egl.config, EGL_NO_CONTEXT, contextAttributes);
    if (context == EGL_NO_CONTEXT) {
        log("egl: cannot create a GLES 2 context (error 0x%x)", eglGetError());
        return nullptr;
    }
    // From here on the unique_ptr owns the context, so each early return below destroys it and any
    // surface through the destructor.
    std::unique_ptr<EglContext> result(new EglContext());
    result->context_ = context;
    if (!egl.surfacelessContexts) {
        // The pbuffer exists only to satisfy eglMakeCurrent and is never drawn into, so 1 x 1 is
        // enough whatever size was asked for. With surfaceless contexts surface_ stays null, which
        // is EGL_NO_SURFACE.
        const EGLint pbufferAttributes[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        EGLSurface surface = eglCreatePbufferSurface(egl.display, egl.config, pbufferAttributes);
        if (surface == EGL_NO_SURFACE) {
            log("egl: cannot create a pbuffer (error 0x%x)", eglGetError());
            return nullptr;
        }
        result->surface_ = surface;
    }
    if (!eglMakeCurrent(egl.display, result->surface_, result->surface_, context)) {
        log("egl: cannot make the context current (error 0x%x)", eglGetError());
        return nullptr;
    }
    if (!result->buildFramebuffer(width, height)) return nullptr;
    return result;
}

EglContext::~EglContext() {
    EglDisplay& egl = eglDisplay();
    if (context_) {
        // GL names belong to their context, and deleting them under another one would hit that
        // one's objects. When this context cannot be made current the deletes are skipped.
        if (eglMakeCurrent(egl.display, surface_, surface_, context_)) {
            if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
            if (colorBuffer_) glDeleteTextures(1, &colorBuffer_);
            if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
        }
        // A context that is still current is only marked for deletion, so it is released first.
        // Afterwards this thread has no current context, even if another was current before.
        eglMakeCurrent(egl.display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(egl.display, context_);
    }
    if (surface_) eglDestroySurface(egl.display, surface_);
}

namespace {
// A depth buffer on the bound framebuffer, so the renderer can leave hidden pixels unshaded: 24
// bits where the GL has them, else the 16 every GLES 2 has. None (0) if the framebuffer will not
// take it; it then draws as before.
GLuint attachDepthBuffer(int width, int height) {
    // glGetString answers for the current context, so one must be current here, with the
    // framebuffer to extend already bound.
    const char* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool deep = extensions && hasExtension(extensions, "GL_OES_depth24");
    GLuint depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, deep ? 0x81A6 /* GL_DEPTH_COMPONENT24_OES */ : GL_DEPTH_COMPONENT16, width,
                          height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    // Completeness is checked again because the colour attachment passed without depth. On refusal
    // the renderbuffer is detached before it is deleted, which leaves the framebuffer with colour
    // alone; the caller stores 0 and carries on.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        glDeleteRenderbuffers(1, &depth);
        depth = 0;
        log("egl: no depth buffer for the off-screen framebuffer");
    }
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    return depth;
}
}  // namespace

bool EglContext::buildFramebuffer(int width, int height) {
    TextureFramebuffer made;
    // The new framebuffer is made before the old one is touched. On failure the old one is bound
    // again and the size fields stay as they were, which is how resize keeps the old picture.
    if (const auto status = makeTextureFramebuffer(width, height, made); status != GL_FRAMEBUFFER_COMPLETE) {
        log("egl: %d x %d framebuffer incomplete (0x%x)", width, height, status);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        return false;
    }
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (colorBuffer_) glDeleteTextures(1, &colorBuffer_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
    framebuffer_ = made.framebuffer;
    colorBuffer_ = made.texture;
    // Attaches to whatever framebuffer is bound, so it relies on the new one still being bound
    // here.
    depthBuffer_ = attachDepthBuffer(width, height);
    width_ = width;
    height_ = height;
    // A renderer created next reads this viewport as its starting view size, so it has to match
    // the new framebuffer.
    glViewport(0, 0, width, height);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

bool EglContext::makeCurrent() {
    EglDisplay& egl = eglDisplay();
    // The switch is skipped when this context is already current, but the framebuffer is bound
    // either way, since a renderer may have left another one bound.
    if (eglGetCurrentContext() != context_ && !eglMakeCurrent(egl.display, surface_, surface_, context_)) {
        log("egl: cannot make the context current (error 0x%x)", eglGetError());
        return false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    return true;
}

Size EglContext::drawablePixels() const { return Size(static_cast<float>(width_), static_cast<float>(height_)); }

void EglContext::present() { glFinish(); }

Image EglContext::readPixels() {
    // An empty Image stands for failure.
    if (!makeCurrent()) return {};
    return readFramebufferTopDown(framebuffer_, width_, height_);
}

bool EglContext::resize(int width, int height) {
    if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        log("egl: refusing a %d x %d framebuffer", width, height);
        return false;
    }
    // Building deletes the old GL objects, so this context has to be current first.
    if (!makeCurrent()) return false;
    return buildFramebuffer(width, height);
}

const char* EglContext::rendererName() const {
    // Asks whichever context is current, without switching to this one; a null reply becomes an
    // empty string.
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace tarnel
