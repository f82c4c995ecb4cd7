#include "bridge/demoClass.h"

#include <string>

#include "GameState.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/Host.h"
#include "tarnel/platform/UserDefault.h"
#include "tarnel/scene/Scene.h"

namespace {

constexpr const char* kGameHost = "com/lumivo/belvaro/belvaro";
constexpr const char* kGameHostSignature = "()Lcom/lumivo/belvaro/belvaro;";
constexpr float kSqueezeSeconds = 0.5f;

void callGameHost(const char* method) { tarnel::host()->callStaticVoid(kGameHost, method, kGameHostSignature, {}); }

}  // namespace

void demoClass::ZULPromotion_ShowMoreButton() { callGameHost("showMore"); }

void demoClass::ZULPromotion_HideMoreButton() { callGameHost("hideMore"); }

void demoClass::ZULPromotion_ShowHomeScreenPopup(bool onTitleScreen) {
    callGameHost(onTitleScreen ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::My_LanguageCodeIs(int languageNumber) {
    tarnel::host()->callStaticVoid(kGameHost, "call_multilang", "(Ljava/lang/String;)V",
                                  std::to_string(languageNumber));
}

void demoClass::TitleScreenBackKey() { callGameHost("getInstance"); }

void demoClass::ShowFullScreenAd() {
    tarnel::host()->callStaticVoid("org/tarnel/lib/TarnelActivity", "showInterstitialAd", "()V", {});
}

void demoClass::Open_Share_Sheet() {
    tarnel::host()->callStaticVoid("com/sandreel/tarnel/jni/AndroidJNI", "SaveImageAndroidJNI", "()V", {});
}

void demoClass::ScaleMyView_Global() {
    auto& director = tarnel::Director::instance();
    tarnel::Scene* scene = director.getRunningScene();
    if (!scene) {
        tarnel::log("scale: no running scene for %g %%", static_cast<double>(ScalePixels));
        return;
    }
    auto& settings = tarnel::UserDefault::instance();
    // The library always stores a top gravity; a bottom one (left to the host) scales the same way.
    const bool top = settings.getBoolForKey("Ad_Gravity_Bottom", false);
    const tarnel::Vec2 anchor = top ? tarnel::Vec2(0.5f, 1.0f) : tarnel::Vec2(0.5f, 0.0f);
    scene->setAnchorPoint(anchor);
    const float target = ScalePixels / 100.0f;
    tarnel::log("scale: %g", static_cast<double>(target));
    if (target == scene->getScaleY()) return;

    // The squeeze belongs to the window: the director keeps it for every scene that comes, and
    // animates from where the view stands (a scene squeezed to 0.5 grows back from 0.5).
    director.squeezeView(anchor, target, kSqueezeSeconds);
    settings.setFloatForKey("Scale_Ratio", target);
    settings.flush();
}
