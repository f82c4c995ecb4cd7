/*
 * Keeps the last constructed application reachable globally, runs its launch hook, and reports the
 * language and the build's platform.
 */
#include "tarnel/platform/Application.h"

#include <algorithm>

#include "tarnel/platform/Host.h"

namespace tarnel {
namespace {
// Being function-local, the pointer is ready even for an application constructed during static
// initialization.
Application*& currentApplication() {
    static Application* instance = nullptr;
    return instance;
}
}  // namespace

Application::Application() { currentApplication() = this; }

Application::~Application() {
    // A newer instance may hold the slot by now and must keep it.
    if (currentApplication() == this) currentApplication() = nullptr;
}

Application* Application::getInstance() { return currentApplication(); }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

int Application::getCurrentLanguage() const {
    const auto code =
        host()->callStaticString("org/tarnel/lib/TarnelHelper", "getCurrentLanguage", "()Ljava/lang/String;");
    if (!code) return kDefaultLanguage;
    const auto found = std::find(kLanguageCodes.begin(), kLanguageCodes.end(), *code);
    // The position in kLanguageCodes is the result, so reordering that list changes what callers
    // get.
    return found == kLanguageCodes.end() ? kDefaultLanguage : static_cast<int>(found - kLanguageCodes.begin());
}

TargetPlatform Application::getTargetPlatform() const {
#if defined(__ANDROID__)
    return TargetPlatform::Android;
#else
    return TargetPlatform::Linux;
#endif
}

}  // namespace tarnel
