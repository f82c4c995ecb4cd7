// The SDL2_mixer backend, on SDL's dummy audio driver: what reaches the mixer, and when.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "Synth.h"
#include "WavFile.h"
#include "engine/PlatformTestSupport.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/RecordingAudio.h"
#include "tarnel/platform/sdl/SdlAudio.h"

namespace {

using tarnel::SdlAudio;
using tarnel::testing::CapturedLog;
using tarnel::testing::CapturedTrace;
using tarnel::testing::TempDir;

// Runs the SDL2_mixer backend on a dummy device and reads the mixer's own state beside the
// backend's answers, so that the two must agree. The fixture writes two short tones to a temporary
// folder, makes that the search path and then opens the backend; most effects are looped so that
// they outlast the checks. The last test has no device and looks at the kept state alone. This
// helper turns a volume from 0 to 1 into the mixer's whole-number scale, rounding to the nearest:
// 0.3 of 128 is 38.4, so 38.
int mixer(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

class SdlAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads the driver name when audio is opened, so it has to be set before the backend
        // is made.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Half a second of tone: long enough to still be playing while a test looks at it.
        const std::vector<float> tone(22050, 0.25f);
        ASSERT_TRUE(soundgen::writeWav((folder.path() / "tone.wav").string(), tone, 44100));
        ASSERT_TRUE(soundgen::writeWav((folder.path() / "song.wav").string(), tone, 44100));
        tarnel::FileUtils::instance().setSearchPaths({folder.str()});
        sound = std::make_unique<SdlAudio>();
        ASSERT_TRUE(sound->hasDevice()) << "the dummy audio driver did not open";
    }
    void TearDown() override {
        // The device is closed while the search path and the folder still exist; the folder goes
        // when the fixture itself is destroyed.
        sound.reset();
        tarnel::FileUtils::instance().reset();
    }

    // Every channel the mixer has, at this volume.
    static void expectEveryChannelAt(int volume) {
        // -1 asks for the number of channels without changing it, just as a volume of -1 below
        // asks without setting.
        const int channels = Mix_AllocateChannels(-1);
        for (int channel = 0; channel < channels; ++channel) EXPECT_EQ(Mix_Volume(channel, -1), volume) << channel;
    }

    TempDir folder;
    std::unique_ptr<SdlAudio> sound;
};

TEST_F(SdlAudioTest, VolumesReachTheMixerAtOnceAndNewEffectsStartAtThem) {
    struct Case {
        float asked;
        float kept;
    };
    // Values outside 0 to 1 are clamped, so 1.5 is kept as 1 and -0.2 as 0; 0.5 must reach the
    // mixer as 64.
    const Case cases[] = {{0.f, 0.f}, {0.5f, 0.5f}, {1.f, 1.f}, {1.5f, 1.f}, {-0.2f, 0.f}};
    sound->playBackgroundMusic("song.wav", true);
    const unsigned playing = sound->playEffect("tone.wav", true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        sound->setBackgroundMusicVolume(c.asked);
        EXPECT_EQ(sound->getBackgroundMusicVolume(), c.kept);
        EXPECT_EQ(Mix_VolumeMusic(-1), mixer(c.kept));

        sound->setEffectsVolume(c.asked);
        EXPECT_EQ(sound->getEffectsVolume(), c.kept);
        expectEveryChannelAt(mixer(c.kept));
        // The effect started before the loop has to follow each change, not just those started
        // after it.
        EXPECT_EQ(Mix_Volume(sound->channelOfEffect(playing), -1), mixer(c.kept));  // the one already playing

        const unsigned fresh = sound->playEffect("tone.wav", true);
        // A channel of -1 would make Mix_Volume speak for all channels at once, so the check below
        // would prove nothing about this effect.
        ASSERT_GE(sound->channelOfEffect(fresh), 0);
        EXPECT_EQ(Mix_Volume(sound->channelOfEffect(fresh), -1), mixer(c.kept));
        // Stopped so that each pass starts with the same single effect playing.
        sound->stopEffect(fresh);
    }
    // NaN keeps what was set.
    sound->setEffectsVolume(0.25f);
    // NaN fails every ordered comparison, so a plain clamp would let it through to the rounding,
    // which has no defined result for it.
    sound->setEffectsVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(sound->getEffectsVolume(), 0.25f);
    expectEveryChannelAt(mixer(0.25f));
}

TEST_F(SdlAudioTest, ChannelsAddedWhenAllAreBusyPlayAtTheEffectsVolume) {
    sound->setEffectsVolume(0.3f);
    std::vector<unsigned> ids;
    // Forty endless loops are more than the 8 channels SDL_mixer starts with by default. It gives
    // added channels full volume, so the backend has to set the effects volume on them.
    for (int i = 0; i < 40; ++i) ids.push_back(sound->playEffect("tone.wav", true));
    for (unsigned id : ids) {
        ASSERT_TRUE(sound->isEffectPlaying(id)) << id;
        EXPECT_EQ(Mix_Volume(sound->channelOfEffect(id), -1), mixer(0.3f));
    }
    // Idle channels count as well: a later effect may land on any of them.
    expectEveryChannelAt(mixer(0.3f));
}

TEST_F(SdlAudioTest, EachEffectHasItsOwnIdAndChannel) {
    const unsigned first = sound->playEffect("tone.wav", true);
    const unsigned second = sound->playEffect("tone.wav", true);
    // Ids are never 0 here, not even for a sound that is missing, as a later test shows.
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_NE(sound->channelOfEffect(first), sound->channelOfEffect(second));
    // With -1 the mixer counts the channels in use, which shows that the second effect did not
    // replace the first.
    EXPECT_EQ(Mix_Playing(-1), 2);
}

TEST_F(SdlAudioTest, StoppingOneLeavesTheOthersAndStopAllEndsEverything) {
    const unsigned a = sound->playEffect("tone.wav", true);
    const unsigned b = sound->playEffect("tone.wav", true);
    const unsigned c = sound->playEffect("tone.wav", true);
    sound->stopEffect(b);
    EXPECT_FALSE(sound->isEffectPlaying(b));
    EXPECT_TRUE(sound->isEffectPlaying(a));
    EXPECT_TRUE(sound->isEffectPlaying(c));
    EXPECT_EQ(Mix_Playing(-1), 2);

    sound->stopEffect(12345);  // never played: nothing happens
    EXPECT_EQ(Mix_Playing(-1), 2);

    // After this the ids still held are simply no longer playing; asking about one is allowed.
    sound->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(sound->isEffectPlaying(a));
}

TEST_F(SdlAudioTest, AnOldIdDoesNotStopTheEffectNowOnItsChannel) {
    const unsigned old = sound->playEffect("tone.wav", true);
    const int channel = sound->channelOfEffect(old);
    sound->stopEffect(old);
    const unsigned now = sound->playEffect("tone.wav", true);
    ASSERT_EQ(sound->channelOfEffect(now), channel);  // the mixer takes the first free channel
    // The old id once stood for this same channel. If stopping went by the remembered channel
    // number, it would cut off the newer effect.
    sound->stopEffect(old);
    EXPECT_TRUE(sound->isEffectPlaying(now));
}

TEST_F(SdlAudioTest, MusicPausesAndResumesKeepingItsVolume) {
    sound->setBackgroundMusicVolume(0.f);  // the music switch is off
    sound->playBackgroundMusic("song.wav", true);
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 1);

    sound->pauseBackgroundMusic();
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    // SDL_mixer goes on counting paused music as playing, so the pause has to be read from
    // Mix_PausedMusic.
    EXPECT_EQ(Mix_PausedMusic(), 1);

    sound->resumeBackgroundMusic();
    EXPECT_TRUE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PausedMusic(), 0);
    EXPECT_EQ(Mix_VolumeMusic(-1), 0);  // a muted music stays muted

    sound->stopBackgroundMusic();
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

TEST_F(SdlAudioTest, AMissingSoundPlaysNothingAndIsLoggedOnce) {
    CapturedLog log;
    const unsigned first = sound->playEffect("no such sound.mp3");
    const unsigned again = sound->playEffect("no such sound.mp3");
    sound->playBackgroundMusic("no such music.mp3", true);
    // A missing sound still gets a fresh id, so a caller learns that nothing plays from
    // isEffectPlaying and not from the id.
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, again);
    EXPECT_FALSE(sound->isEffectPlaying(first));
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_FALSE(sound->isBackgroundMusicPlaying());
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    // Three requests give two lines, one for each missing name; asking for the same effect again
    // is silent.
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[0].find("no such sound.mp3"), std::string::npos);
    EXPECT_NE(log.lines[1].find("no such music.mp3"), std::string::npos);
}

TEST_F(SdlAudioTest, AFileThatIsNotSoundPlaysNothing) {
    folder.write("broken.mp3", std::string("not a sound at all"));
    CapturedLog log;
    sound->preloadEffect("broken.mp3");
    EXPECT_FALSE(sound->isEffectPlaying(sound->playEffect("broken.mp3")));
    // The line comes from the failed preload or the play after it, but not from both: a file that
    // failed to load is reported once.
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(SdlAudioTest, EventLinesReadAsTheHeadlessRunnersDo) {
    // The same calls go through the shared interface to both backends, and each run has its own
    // trace, so the two lists can be compared line by line.
    const auto play = [](tarnel::Audio& backend) {
        CapturedTrace trace;
        backend.playBackgroundMusic("song.wav", true);
        backend.setBackgroundMusicVolume(0.f);
        backend.pauseBackgroundMusic();
        backend.resumeBackgroundMusic();
        const unsigned id = backend.playEffect("tone.wav");
        // This change falls between starting and stopping the effect, so the trace covers a volume
        // set while something was played.
        backend.setEffectsVolume(0.5f);
        backend.stopEffect(id);
        backend.stopAllEffects();
        return trace.lines;
    };
    tarnel::RecordingAudio recording;
    const auto expected = play(recording);
    EXPECT_EQ(play(*sound), expected);
}

TEST(SdlAudioWithoutDevice, KeepsTheStateAndSaysSoOnce) {
    // SDL knows no driver of this name, so opening the device fails. The test does without the
    // fixture, whose SetUp insists on a device.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    CapturedLog log;
    {
        SdlAudio sound;
        EXPECT_FALSE(sound.hasDevice());
        EXPECT_EQ(log.lines.size(), 1u);

        const unsigned id = sound.playEffect("anything.mp3", true);
        // No such file was written. Without a device a looped effect counts as playing from the
        // request until it is stopped.
        EXPECT_TRUE(sound.isEffectPlaying(id));
        sound.stopEffect(id);
        EXPECT_FALSE(sound.isEffectPlaying(id));

        sound.playBackgroundMusic("music.mp3", true);
        EXPECT_TRUE(sound.isBackgroundMusicPlaying());
        sound.pauseBackgroundMusic();
        EXPECT_FALSE(sound.isBackgroundMusicPlaying());
        sound.setEffectsVolume(0.5f);
        EXPECT_EQ(sound.getEffectsVolume(), 0.5f);
    }
    // Put back for whatever test runs next in this process, after the backend above has been
    // destroyed.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
