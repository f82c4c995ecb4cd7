/*
 * Runs the game's start-up and its pause and resume. Start-up goes from layout through settings,
 * music, language and analytics, and ends by handing the splash scene to the director. The order
 * matters: the layout globals have to be set before a scene is built from them, and LanguageID has
 * to be stored before it is passed on.
 */
#include "AppDelegate.h"

#include "GameState.h"
#include "Language.h"
#include "SplashScreen.h"
#include "bridge/GoogleAnalytics.h"
#include "bridge/demoClass.h"
#include "tarnel/base/Log.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/platform/UserDefault.h"

bool AppDelegate::applicationDidFinishLaunching() {
    auto& director = tarnel::Director::instance();
    // The platform has given the director its surface; the classification reads its size.
    applyDeviceProfile();

    auto& settings = tarnel::UserDefault::instance();
    settings.setFloatForKey("Scale_Ratio", 1.0f);
    settings.flush();
    settings.setBoolForKey("Ad_Gravity_Bottom", true);
    settings.flush();

    tarnel::audio()->playBackgroundMusic("music.mp3", true);
    tarnel::audio()->setBackgroundMusicVolume(1.0f);

    // Until a pick exists this is the device-language index; the title screen maps it.
    LanguageID = Language::languageAtStartUp();
    demoClass::My_LanguageCodeIs(LanguageID);

    const std::string trackingId = GoogleAnalytics::configuredTrackingId();
    // An empty identifier does not stop start-up; the tracker call below is made either way.
    if (trackingId.empty()) tarnel::log("analytics: no tracking identifier configured");
    GoogleAnalytics::setTrackerWithTrackingId(trackingId);

    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(SplashScreen::scene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // Frames and music stop together here, and applicationWillEnterForeground starts both again.
    tarnel::Director::instance().stopAnimation();
    tarnel::audio()->pauseBackgroundMusic();
}

void AppDelegate::applicationWillEnterForeground() {
    tarnel::Director::instance().startAnimation();
    tarnel::audio()->resumeBackgroundMusic();
}
