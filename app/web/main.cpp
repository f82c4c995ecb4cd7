// belvaro in a browser: one canvas, WebGL 1, touches and the mouse, Escape and the browser's
// back button as Back, page visibility as background and foreground.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AppDelegate.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/UserDefault.h"
#include "tarnel/platform/web/WebAudio.h"
#include "tarnel/platform/web/WebBridge.h"
#include "tarnel/platform/web/WebHost.h"
#include "tarnel/platform/web/WebTouches.h"
#include "tarnel/render/gles/GlesRenderer.h"

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr const char* kResources = "/res";
constexpr const char* kWritable = "/persist";
// A frame after a long stall (a slow first load, a hidden tab) counts as this long at most.
constexpr double kMaxFrameSeconds = 0.25;
// How often the settings file is looked at for changes to write to IndexedDB.
constexpr int kPersistCheckFrames = 30;

struct Player {
    std::unique_ptr<tarnel::WebHost> host;
    std::unique_ptr<tarnel::WebAudio> audio;
    std::unique_ptr<tarnel::GlesRenderer> renderer;
    std::unique_ptr<AppDelegate> app;
    tarnel::WebTouches touches;
    bool background = false;
    double lastFrameMs = 0;
    bool restartClock = true;
    long frames = 0;
    std::filesystem::file_time_type settingsWritten{};
};

Player* player = nullptr;

tarnel::Size canvasPixels() {
    int width = 0;
    int height = 0;
    emscripten_get_canvas_element_size(kCanvas, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// The canvas's backing store follows its CSS size and the device's pixel ratio.
void fitCanvas() {
    double cssWidth = 0;
    double cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int width = std::max(1, static_cast<int>(cssWidth * ratio + 0.5));
    const int height = std::max(1, static_cast<int>(cssHeight * ratio + 0.5));
    const tarnel::Size now = canvasPixels();
    if (static_cast<int>(now.width) != width || static_cast<int>(now.height) != height) {
        emscripten_set_canvas_element_size(kCanvas, width, height);
    }
}

// CSS pixels inside the canvas (the events' target coordinates) to view pixels (origin top left).
tarnel::TouchPoint viewPoint(int id, long cssX, long cssY) {
    double cssWidth = 1;
    double cssHeight = 1;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const tarnel::Size pixels = canvasPixels();
    return {id, static_cast<float>(cssX * pixels.width / std::max(1.0, cssWidth)),
            static_cast<float>(cssY * pixels.height / std::max(1.0, cssHeight))};
}

void cancelAllTouches() {
    std::vector<tarnel::TouchPoint> points;
    for (const auto& [browserId, id] : player->touches.takeAll()) points.push_back({id, 0, 0});
    if (!points.empty()) tarnel::Director::instance().handleTouchesCancel(points);
}

void enterBackground() {
    if (player->background) return;
    cancelAllTouches();  // fingers held while the page goes away never come up
    // A hidden page is where browsers drop GL contexts: keep what the render targets hold.
    if (player->renderer) player->renderer->snapshotTargets();
    player->background = true;
    player->app->applicationDidEnterBackground();
}

void enterForeground() {
    if (!player->background) return;
    player->background = false;
    player->restartClock = true;  // the time away is not a frame
    player->app->applicationWillEnterForeground();
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void*) {
    auto& director = tarnel::Director::instance();
    auto& touches = player->touches;
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
    const tarnel::TouchPoint point = viewPoint(tarnel::WebTouches::kMouseFinger, event->targetX, event->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            if (touches.mouseDown) return EM_TRUE;
            touches.mouseDown = true;
            director.handleTouchesBegin({&point, 1});
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            if (touches.mouseDown) director.handleTouchesMove({&point, 1});
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!touches.mouseDown) return EM_FALSE;
            touches.mouseDown = false;
            director.handleTouchesEnd({&point, 1});
            return EM_TRUE;
        default: return EM_FALSE;
    }
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void*) {
    auto& touches = player->touches;
    std::vector<tarnel::TouchPoint> points;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        std::optional<int> id;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            id = touches.down(touch.identifier);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            id = touches.find(touch.identifier);
        } else {
            id = touches.up(touch.identifier);
        }
        if (id) points.push_back(viewPoint(*id, touch.targetX, touch.targetY));
    }
    if (!points.empty()) {
        auto& director = tarnel::Director::instance();
        switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: director.handleTouchesBegin(points); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: director.handleTouchesMove(points); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: director.handleTouchesEnd(points); break;
            default: director.handleTouchesCancel(points); break;
        }
    }
    return EM_TRUE;  // no made-up mouse events after touches
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* event, void*) {
    if (std::strcmp(event->key, "Escape") != 0) return EM_FALSE;
    if (!event->repeat) tarnel::Director::instance().handleBackKey();
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void*) {
    if (event->hidden) {
        enterBackground();
    } else {
        enterForeground();
    }
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    fitCanvas();
    const tarnel::Size pixels = canvasPixels();
    if (!pixels.isEmpty()) tarnel::Director::instance().setFrameSize(pixels);
    return EM_FALSE;
}

// The browser took the GL context (it may give it back): every GL name is forgotten now, and
// everything is uploaded again once it is restored.
EM_BOOL onContextLost(int, const void*, void*) {
    tarnel::log("web: the WebGL context was lost");
    if (player->renderer) player->renderer->contextLost();
    return EM_TRUE;  // asks the browser to restore it
}

EM_BOOL onContextRestored(int, const void*, void*) {
    tarnel::log("web: the WebGL context is back");
    if (player->renderer) player->renderer->contextRecreated();
    return EM_TRUE;
}

// Settings reach IndexedDB once their file has changed (the file is always written whole).
void persistSettingsIfChanged() {
    std::error_code error;
    const std::string path = tarnel::FileUtils::instance().writableFilePath(tarnel::UserDefault::kFileName);
    const auto written = std::filesystem::last_write_time(path, error);
    if (error || written == player->settingsWritten) return;
    player->settingsWritten = written;
    tarnel_web_persist();
}

void frame() {
    if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) return;
    const double now = emscripten_get_now();
    double dt = std::clamp((now - player->lastFrameMs) / 1000.0, 0.0, kMaxFrameSeconds);
    if (player->restartClock) dt = tarnel::Director::instance().getAnimationInterval();
    player->restartClock = false;
    player->lastFrameMs = now;
    tarnel::Director::instance().mainLoop(static_cast<float>(dt));
    if (++player->frames % kPersistCheckFrames == 0) persistSettingsIfChanged();
}

bool createRenderer() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;  // shots of the window are opaque, as the screen is
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_TRUE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (context <= 0 || emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        tarnel::log("web: no WebGL 1 context");
        return false;
    }
    player->renderer = tarnel::GlesRenderer::create();
    if (!player->renderer) return false;
    tarnel::setCurrentRenderer(player->renderer.get());
    return true;
}

bool wantsEvents(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--events") == 0) return true;
    }
    return false;
}

}  // namespace

// The browser's back button (a history entry the page keeps) is the Back key.
extern "C" EMSCRIPTEN_KEEPALIVE void belvaro_web_back() {
    if (player && !player->background) tarnel::Director::instance().handleBackKey();
}

// The page has unpacked the second pack (every resource the splash does not need).
extern "C" EMSCRIPTEN_KEEPALIVE void belvaro_web_resources_arrived() {
    tarnel::FileUtils::instance().setResourcesArrived(true);
}

// Seconds of game time so far, for the page's tests.
extern "C" EMSCRIPTEN_KEEPALIVE double belvaro_web_time() { return tarnel::Director::instance().getTotalTime(); }

int main(int argc, char** argv) {
    player = new Player();  // lives as long as the page

    auto& files = tarnel::FileUtils::instance();
    files.setSearchPaths({kResources});
    files.setResourcesArrived(false);
    files.setWritablePath(kWritable);
    tarnel::UserDefault::instance().reset();

    player->host = std::make_unique<tarnel::WebHost>(tarnel::browserLanguage());
    tarnel::setHost(player->host.get());
    player->audio = std::make_unique<tarnel::WebAudio>();
    tarnel::setAudio(player->audio.get());
    if (wantsEvents(argc, argv)) {
        tarnel::setTraceSink([](const std::string& line) {
            std::printf("%.3f %s\n", tarnel::Director::instance().getEventTime(), line.c_str());
        });
    }

    fitCanvas();
    if (!createRenderer()) return 1;

    // As the native init's first surface: the view first, then the delegate, then run.
    tarnel::Director::instance().setFrameSize(canvasPixels());
    player->app = std::make_unique<AppDelegate>();
    if (player->app->run() != 0) {
        tarnel::log("web: the game did not start");
        return 1;
    }

    const EMSCRIPTEN_RESULT results[] = {
        emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, onMouse),
        emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, onMouse),
        emscripten_set_mouseup_callback(kCanvas, nullptr, EM_TRUE, onMouse),
        emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, onTouch),
        emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, onTouch),
        emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, onTouch),
        emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, onTouch),
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey),
        emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, onVisibility),
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onResize),
        emscripten_set_webglcontextlost_callback(kCanvas, nullptr, EM_TRUE, onContextLost),
        emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, EM_TRUE, onContextRestored),
    };
    for (const EMSCRIPTEN_RESULT result : results) {
        if (result != EMSCRIPTEN_RESULT_SUCCESS) tarnel::log("web: an input handler could not be set (%d)", result);
    }
    EM_ASM({ if (Module['onGameStarted']) Module['onGameStarted'](); });

    player->lastFrameMs = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, 0);
    return 0;
}
