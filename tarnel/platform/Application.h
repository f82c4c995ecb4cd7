// The app's entry object: the game derives from it to start up and to react to going to
// the background and back.
//
// Creating one registers it as the instance (the last one created wins); destroying it
// unregisters it. run() calls applicationDidFinishLaunching once.
//
//   class AppDelegate : public tarnel::Application {
//       bool applicationDidFinishLaunching() override { ...; return true; }
//       void applicationDidEnterBackground() override {}
//       void applicationWillEnterForeground() override {}
//   };
//   AppDelegate app;
//   return app.run();
#pragma once

#include <array>
#include <string_view>

namespace tarnel {

enum class TargetPlatform { Linux, Android };

// The language codes the host may report, in the order getCurrentLanguage() numbers them.
inline constexpr std::array<std::string_view, 55> kLanguageCodes = {
    "ad", "af", "ar", "be", "bg", "bn", "bs", "ca", "cs", "da", "de", "el", "em", "en", "eo", "es", "et", "fa", "fi",
    "fr", "he", "hi", "hr", "hu", "id", "it", "ja", "ka", "kn", "ko", "lt", "lv", "mk", "mr", "nl", "no", "pa", "pl",
    "pt", "px", "ro", "ru", "sk", "sl", "sq", "sr", "sv", "ta", "te", "th", "tr", "uk", "ur", "vi", "zh"};
// The position of "en", used whenever the host's answer is missing or unknown.
inline constexpr int kDefaultLanguage = 13;

class Application {
public:
    Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
    virtual ~Application();

    // The application created last; null once that one is destroyed.
    static Application* getInstance();

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // 0 when launching succeeded, 1 when it did not.
    int run();

    // Seconds per frame the director should aim for.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }

    // Position of the host's language code in kLanguageCodes, or kDefaultLanguage.
    int getCurrentLanguage() const;
    TargetPlatform getTargetPlatform() const;

private:
    double animationInterval_ = 1.0 / 60.0;
};

}  // namespace tarnel
