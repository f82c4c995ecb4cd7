// The library's exported entry points: the Java host starts the game and feeds it frames,
// input, lifecycle events and its three callbacks through these functions.
//
// Everything but the AndroidJNI callbacks arrives on the rendering thread. The callbacks may
// come from any Java thread, so they are queued and run on the game thread before the next frame.
#include <jni.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "bridge/HostCallbacks.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/core/NotificationCenter.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/jni/JniHost.h"
#include "tarnel/platform/jni/JniSupport.h"
#include "tarnel/render/Renderer.h"

#if defined(BELVARO_HAS_GLES)
#include <EGL/egl.h>

#include "tarnel/render/gles/EglContext.h"
#include "tarnel/render/gles/GlesRenderer.h"
#endif

namespace {

// Android's KEYCODE_BACK, the one key nativeKeyDown takes.
constexpr jint kKeyCodeBack = 4;
// A frame after a long stall (a debugger, a slow first load) counts as this long at most.
constexpr double kMaxFrameSeconds = 0.25;

// What outlives a single call from Java: the host object, the game, the GL objects and the frame
// clock. Members are destroyed in reverse order, so renderer goes before ownContext, the context
// it may be drawing with.
struct NativeState {
    tarnel::jni::JniHost host;
    std::unique_ptr<AppDelegate> app;
#if defined(BELVARO_HAS_GLES)
    std::unique_ptr<tarnel::EglContext> ownContext;  // only when the host had no context current
    std::unique_ptr<tarnel::GlesRenderer> renderer;
#endif
    // Means something only while hasLastFrame is true; nativeRender sets both and nativeOnResume
    // clears the flag.
    std::chrono::steady_clock::time_point lastFrame{};
    bool hasLastFrame = false;
};

// Built on the first call, which JNI_OnLoad makes, and never moved, so the host pointer handed to
// the engine there stays good.
NativeState& state() {
    static NativeState native;
    return native;
}

// Picks the GL context and makes the renderer for the first surface. When no context can be had,
// renderer stays null and no current renderer is set, which is why the other functions test it
// before use.
void setUpRenderer(int width, int height) {
#if defined(BELVARO_HAS_GLES)
    NativeState& native = state();
    if (eglGetCurrentContext() == EGL_NO_CONTEXT) {
        native.ownContext = tarnel::EglContext::create(width, height);
        if (!native.ownContext) tarnel::log("native init: no GL context; drawing nothing");
    }
    // Asked again instead of using an else, so a context the host already had and one just made
    // current here lead to the same renderer setup.
    if (eglGetCurrentContext() != EGL_NO_CONTEXT) {
        native.renderer = tarnel::GlesRenderer::create();
        tarnel::setCurrentRenderer(native.renderer.get());
    }
#else
    (void)width;
    (void)height;
    tarnel::log("native init: built without GLES; drawing nothing");
#endif
}

// The surface came back: every texture and render target is rebuilt from what the engine kept.
void rebuildGlState(int width, int height) {
#if defined(BELVARO_HAS_GLES)
    NativeState& native = state();
    if (native.ownContext) native.ownContext->resize(width, height);
    if (native.renderer) {
        // Lost comes before recreated: the old GL names have to be forgotten before anything is
        // uploaded under new ones. The host reports only the new surface, so both steps run back
        // to back.
        native.renderer->contextLost();
        native.renderer->contextRecreated();
    }
#else
    (void)width;
    (void)height;
#endif
}

// Zips three parallel Java arrays into touch points. A null array or a failed copy gives an empty
// list, which the callers take as nothing to deliver.
std::vector<tarnel::TouchPoint> touchPoints(JNIEnv* env, jintArray ids, jfloatArray xs, jfloatArray ys) {
    std::vector<tarnel::TouchPoint> points;
    if (!ids || !xs || !ys) return points;
    // The shortest array decides, so no read runs past an end: 3 ids, 3 xs and 2 ys give 2 points.
    const jsize count = std::min({env->GetArrayLength(ids), env->GetArrayLength(xs), env->GetArrayLength(ys)});
    std::vector<jint> idValues(static_cast<size_t>(count));
    std::vector<jfloat> xValues(static_cast<size_t>(count));
    std::vector<jfloat> yValues(static_cast<size_t>(count));
    // The Region calls copy into our own vectors, so there is no pinned array to release on any
    // return path.
    env->GetIntArrayRegion(ids, 0, count, idValues.data());
    env->GetFloatArrayRegion(xs, 0, count, xValues.data());
    env->GetFloatArrayRegion(ys, 0, count, yValues.data());
    if (tarnel::jni::clearPendingException(env, "reading touch arrays")) return {};
    for (jsize i = 0; i < count; ++i) points.push_back({idValues[i], xValues[i], yValues[i]});
    return points;
}

}  // namespace

extern "C" {

// The VM calls this while loading the library, before Java can reach the other entry points, so
// the VM pointer and host are in place for them. The return value tells the VM which JNI version
// is needed.
JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    tarnel::jni::setJavaVM(vm);
    tarnel::setHost(&state().host);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeSetPaths(JNIEnv* env, jclass, jstring resources,
                                                                        jstring writable) {
    auto& files = tarnel::FileUtils::instance();
    // The two paths are independent: a string that does not convert leaves its own setting
    // untouched and the other is still applied.
    if (auto dir = tarnel::jni::toStdString(env, resources)) files.setSearchPaths({*dir});
    if (auto dir = tarnel::jni::toStdString(env, writable)) files.setWritablePath(*dir);
}

// Called for each new surface. The first one starts the game; later ones keep the running game and
// only restore its GL objects.
JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeInit(JNIEnv*, jobject, jint width, jint height) {
    auto& director = tarnel::Director::instance();
    NativeState& native = state();
    // The game, not the view, says whether this is the first surface: a size may have come first.
    if (!native.app) {
        // The order matters: the renderer and the frame size are in place before the delegate is
        // made and run. Since app is set from here on, the next call takes the rebuild path.
        setUpRenderer(width, height);
        director.setFrameSize({static_cast<float>(width), static_cast<float>(height)});
        native.app = std::make_unique<AppDelegate>();
        native.app->run();
        return;
    }
    rebuildGlState(width, height);
    // Posted after the rebuild, so listeners run with the GL objects already restored. The frame
    // size is not touched on this path; nativeOnSurfaceChanged sets it.
    director.getNotificationCenter().postNotification("event_come_to_foreground");
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeRender(JNIEnv*, jclass) {
    NativeState& native = state();
    const auto now = std::chrono::steady_clock::now();
    // With no earlier frame to measure from, at the start or after a resume, the step is the
    // nominal interval.
    double dt = tarnel::Director::instance().getAnimationInterval();
    // A 16 ms gap steps 0.016 s, while a 3 s stall steps only 0.25 s.
    if (native.hasLastFrame) dt = std::clamp(std::chrono::duration<double>(now - native.lastFrame).count(), 0.0, kMaxFrameSeconds);
    native.lastFrame = now;
    native.hasLastFrame = true;
    tarnel::Director::instance().mainLoop(static_cast<float>(dt));
#if defined(BELVARO_HAS_GLES)
    // Only a context made here is presented here; a context that belongs to the host is left to
    // the host.
    if (native.ownContext) native.ownContext->present();
#endif
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeOnSurfaceChanged(JNIEnv*, jclass, jint width,
                                                                                jint height) {
    // An empty surface is ignored and the last usable frame size stays in force.
    if (width <= 0 || height <= 0) return;
    tarnel::Director::instance().setFrameSize({static_cast<float>(width), static_cast<float>(height)});
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                            jfloat y) {
    // The point lives on this stack frame and is passed by address as a batch of one.
    const tarnel::TouchPoint point{id, x, y};
    tarnel::Director::instance().handleTouchesBegin({&point, 1});
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
    const tarnel::TouchPoint point{id, x, y};
    tarnel::Director::instance().handleTouchesEnd({&point, 1});
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeTouchesMove(JNIEnv* env, jclass, jintArray ids,
                                                                           jfloatArray xs, jfloatArray ys) {
    const auto points = touchPoints(env, ids, xs, ys);
    if (!points.empty()) tarnel::Director::instance().handleTouchesMove(points);
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeTouchesCancel(JNIEnv* env, jclass, jintArray ids,
                                                                             jfloatArray xs, jfloatArray ys) {
    const auto points = touchPoints(env, ids, xs, ys);
    if (!points.empty()) tarnel::Director::instance().handleTouchesCancel(points);
}

JNIEXPORT jboolean JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeKeyDown(JNIEnv*, jclass, jint keyCode) {
    // False tells the host the key was not used, so it can handle it itself.
    if (keyCode != kKeyCodeBack) return JNI_FALSE;
    tarnel::Director::instance().handleBackKey();
    return JNI_TRUE;
}

JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeOnPause(JNIEnv*, jclass) {
#if defined(BELVARO_HAS_GLES)
    // The context may not survive the pause: keep what the render targets hold.
    if (state().renderer) state().renderer->snapshotTargets();
#endif
    // Tested because a pause may come before the first nativeInit has made the game.
    if (state().app) state().app->applicationDidEnterBackground();
}

// Clearing the flag makes the next nativeRender step one nominal interval; otherwise a ten-second
// pause would show up as a 0.25 s jump.
JNIEXPORT void JNICALL Java_org_tarnel_lib_TarnelRenderer_nativeOnResume(JNIEnv*, jclass) {
    state().hasLastFrame = false;  // the pause is not a frame
    if (state().app) state().app->applicationWillEnterForeground();
}

JNIEXPORT void JNICALL Java_com_sandreel_tarnel_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring text) {
    // The text is copied now, since the JNIEnv and the jstring belong to this thread and this
    // call, while the queued lambda runs later on the game thread with its own copy. A string that
    // does not convert arrives as an empty one.
    std::string value = tarnel::jni::toStdString(env, text).value_or("");
    tarnel::Director::instance().runOnGameThread([value] { onHostScaleMyView(value); });
}

JNIEXPORT void JNICALL Java_com_sandreel_tarnel_jni_AndroidJNI_isAdColonyAdAvailable(JNIEnv*, jclass) {
    tarnel::Director::instance().runOnGameThread([] { onHostAdColonyAdAvailable(); });
}

JNIEXPORT void JNICALL Java_com_sandreel_tarnel_jni_AndroidJNI_AdColonyVideoShown(JNIEnv*, jclass) {
    tarnel::Director::instance().runOnGameThread([] { onHostAdColonyVideoShown(); });
}

}  // extern "C"
