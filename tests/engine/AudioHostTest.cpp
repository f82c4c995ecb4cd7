/*
 * Checks the audio and host backends, which are reached through process-wide pointers, and the
 * application object, which asks the host for the language. The recording backends turn calls into
 * text and state, and the tests compare these with what was requested. A test that installs its
 * own backend takes it out again with nullptr before the local object dies, since the accessors
 * would otherwise hand out a dangling pointer. Answers have to be set before the call that asks
 * for them, and a capture has to exist before the calls it is to see.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "PlatformTestSupport.h"
#include "tarnel/platform/Application.h"
#include "tarnel/platform/Audio.h"
#include "tarnel/platform/DesktopHost.h"
#include "tarnel/platform/Host.h"
#include "tarnel/platform/RecordingAudio.h"
#include "tarnel/platform/RecordingHost.h"

namespace tarnel {
namespace {

using testing::CapturedLog;
using testing::CapturedTrace;

// The class name is in JNI's slash-separated form, like the type signatures passed beside it.
constexpr const char* kHelper = "org/tarnel/lib/TarnelHelper";

// --- Audio

TEST(RecordingAudio, EachRequestIsOneTraceLineAndTheStateFollows) {
    RecordingAudio sound;
    CapturedTrace trace;
    sound.playBackgroundMusic("music/theme.ogg", true);
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    sound.pauseBackgroundMusic();
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
    sound.resumeBackgroundMusic();
    EXPECT_TRUE(sound.isBackgroundMusicPlaying());
    sound.setBackgroundMusicVolume(0.5f);
    sound.setEffectsVolume(1.5f);  // clamped
    const unsigned pop = sound.playEffect("sfx/pop.wav");
    const unsigned splash = sound.playEffect("sfx/splash.wav", true);
    // Ids are handed out from 1 upwards, so pop is 1 and splash is 2. Stopping one by its id
    // leaves the other in the set.
    sound.stopEffect(pop);
    EXPECT_EQ(sound.playingEffects(), (std::set<unsigned>{splash}));
    sound.stopAllEffects();
    sound.playBackgroundMusic("music/end.ogg", false);
    sound.stopBackgroundMusic();

    EXPECT_EQ(pop, 1u);
    EXPECT_EQ(splash, 2u);
    EXPECT_TRUE(sound.playingEffects().empty());
    EXPECT_FALSE(sound.isBackgroundMusicPlaying());
    EXPECT_EQ(sound.getBackgroundMusicVolume(), 0.5f);
    EXPECT_EQ(sound.getEffectsVolume(), 1.f);
    EXPECT_EQ(trace.lines, (std::vector<std::string>{
                               "music play \"music/theme.ogg\" loop",
                               "music pause",
                               "music resume",
                               "music volume 0.5",
                               "effects volume 1.0",
                               "effect play \"sfx/pop.wav\" id=1",
                               "effect play \"sfx/splash.wav\" id=2",
                               "effect stop id=1",
                               "effect stop-all",
                               "music play \"music/end.ogg\" once",
                           }));
    EXPECT_EQ(sound.events().back(), "music stop");
}

TEST(RecordingAudio, TheObserverSeesEveryFileAskedFor) {
    RecordingAudio sound;
    std::vector<std::string> seen;
    sound.setFileObserver([&seen](const std::string& file) { seen.push_back(file); });
    // Preloading counts as asking for a file, so the observer hears of it although nothing is
    // played.
    sound.preloadEffect("sfx/a.wav");
    sound.playEffect("sfx/b.wav");
    sound.playBackgroundMusic("music/c.ogg", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"sfx/a.wav", "sfx/b.wav", "music/c.ogg"}));
}

TEST(RecordingAudio, ResetStartsIdsAgainAndRestoresVolumes) {
    RecordingAudio sound;
    sound.playEffect("a.wav");
    sound.setEffectsVolume(0.f);
    // Without the reset the next effect would get id 2 and the volume would stay at 0.
    sound.reset();
    EXPECT_EQ(sound.playEffect("a.wav"), 1u);
    EXPECT_EQ(sound.getEffectsVolume(), 1.f);
}

TEST(AudioAccess, FallsBackToARecordingBackend) {
    ASSERT_NE(audio(), nullptr);
    RecordingAudio mine;
    setAudio(&mine);
    EXPECT_EQ(audio(), &mine);
    // Null does not leave the program without audio: it brings the fallback back, so audio() still
    // returns an object.
    setAudio(nullptr);
    EXPECT_NE(audio(), nullptr);
    EXPECT_NE(audio(), &mine);
}

// --- Host

TEST(RecordingHost, RecordsAndTracesEveryCall) {
    RecordingHost recorder;
    recorder.setStringAnswer(kHelper, "getCurrentLanguage", "en");
    CapturedTrace trace;
    // The quotes inside the argument are escaped in the trace line but kept as they are in the
    // recorded HostCall.
    recorder.callStaticVoid(kHelper, "openUrl", "(Ljava/lang/String;)V", "https://a.b/\"x\"");
    recorder.callStaticVoid(kHelper, "vibrate", "()V", std::nullopt);
    EXPECT_EQ(recorder.callStaticString(kHelper, "getCurrentLanguage", "()Ljava/lang/String;"), "en");
    // No answer was set for this method, so the result is nullopt, yet the call is traced and
    // recorded like the others. Setting an answer is not itself a call, which makes the total 4.
    EXPECT_EQ(recorder.callStaticString(kHelper, "getDeviceName", "()Ljava/lang/String;"), std::nullopt);

    EXPECT_EQ(trace.lines, (std::vector<std::string>{
                               "host org/tarnel/lib/TarnelHelper openUrl (Ljava/lang/String;)V \"https://a.b/\\\"x\\\"\"",
                               "host org/tarnel/lib/TarnelHelper vibrate ()V",
                               "host org/tarnel/lib/TarnelHelper getCurrentLanguage ()Ljava/lang/String;",
                               "host org/tarnel/lib/TarnelHelper getDeviceName ()Ljava/lang/String;",
                           }));
    ASSERT_EQ(recorder.calls().size(), 4u);
    EXPECT_EQ(recorder.calls()[0], (HostCall{kHelper, "openUrl", "(Ljava/lang/String;)V", "https://a.b/\"x\""}));
    EXPECT_EQ(recorder.calls()[1].argument, std::nullopt);
}

TEST(DesktopHost, LogsEachCallAsOneLineAndAnswersFromItsTable) {
    DesktopHost desktop;
    desktop.setStringAnswer(kHelper, "getCurrentLanguage", "fr");
    CapturedLog log;
    desktop.callStaticVoid(kHelper, "shareImage", "(Ljava/lang/String;)V", "/tmp/shot.png");
    EXPECT_EQ(desktop.callStaticString(kHelper, "getCurrentLanguage", "()Ljava/lang/String;"), "fr");
    // A method missing from the table gives nullopt but is still logged, which makes the third
    // line.
    EXPECT_EQ(desktop.callStaticString(kHelper, "unknown", "()Ljava/lang/String;"), std::nullopt);
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_NE(log.lines[0].find("/tmp/shot.png"), std::string::npos);
}

TEST(HostAccess, FallsBackToARecordingHost) {
    ASSERT_NE(host(), nullptr);
    RecordingHost mine;
    setHost(&mine);
    EXPECT_EQ(host(), &mine);
    setHost(nullptr);
    EXPECT_NE(host(), &mine);
}

// --- Application

class TestApp : public Application {
public:
    // The launch callback returns this flag, and run() turns true into 0 and false into 1.
    explicit TestApp(bool launches = true) : launches_(launches) {}
    bool applicationDidFinishLaunching() override {
        ++launchCount;
        return launches_;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launchCount = 0;

private:
    bool launches_ = true;
};

TEST(Application, TheLanguageIsThePositionOfTheHostsCode) {
    struct Case {
        std::optional<std::string> code;
        int expected;
    };
    // Codes have to match in full and in lower case. "EN", "pt_BR", the lone "p", an empty string
    // and no answer at all give 13, the position of "en", as does the unknown "xx".
    const Case cases[] = {
        {"ad", 0},  {"de", 10},          {"en", 13},    {"pt", 38},  {"px", 39},
        {"zh", 54}, {"xx", 13},          {"EN", 13},    {"pt_BR", 13}, {"", 13},
        {"p", 13},  {std::nullopt, 13},
    };
    RecordingHost recorder;
    setHost(&recorder);
    TestApp app;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code.value_or("(no answer)"));
        // The recorder is shared by the cases. Checking for exactly one call needs an empty list
        // each time, and the last case needs a host that has no answer left from the one before.
        recorder.reset();
        if (c.code) recorder.setStringAnswer(kHelper, "getCurrentLanguage", *c.code);
        EXPECT_EQ(app.getCurrentLanguage(), c.expected);
        ASSERT_EQ(recorder.calls().size(), 1u);
        EXPECT_EQ(recorder.calls()[0], (HostCall{kHelper, "getCurrentLanguage", "()Ljava/lang/String;", {}}));
    }
    setHost(nullptr);
}

TEST(Application, TheInstanceIsTheOneCreatedLast) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        TestApp first;
        TestApp second(false);
        EXPECT_EQ(Application::getInstance(), &second);
        EXPECT_EQ(first.run(), 0);
        EXPECT_EQ(second.run(), 1);
        EXPECT_EQ(first.launchCount, 1);
    }
    // Both applications have been destroyed by now, so the instance must not still point to
    // second.
    EXPECT_EQ(Application::getInstance(), nullptr);
}

}  // namespace
}  // namespace tarnel
