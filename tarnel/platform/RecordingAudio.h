// An Audio backend that plays nothing and remembers everything (tests, the headless runner).
//
// Each request becomes one trace line (music play "FILE" loop|once, music pause, music resume,
// music volume V, effects volume V, effect play "FILE" id=N, effect stop id=N, effect stop-all)
// and one entry in events(); the state is kept so tests can ask what is playing.
//
//   tarnel::RecordingAudio sound;
//   tarnel::setAudio(&sound);
//   sound.setFileObserver([&](const std::string& file) { EXPECT_TRUE(manifest.contains(file)); });
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "tarnel/platform/Audio.h"

namespace tarnel {

class RecordingAudio final : public Audio {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override { return !musicFile_.empty() && !musicPaused_; }

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& file) override;

    // --- What happened
    // The same text as the trace lines, plus "music stop" and "effect preload "FILE"".
    const std::vector<std::string>& events() const { return events_; }
    void clearEvents() { events_.clear(); }
    // The current track, empty when none.
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicLooping() const { return musicLoop_; }
    bool isMusicPaused() const { return musicPaused_; }
    // Ids of effects started and not stopped (nothing ends by itself here).
    const std::set<unsigned>& playingEffects() const { return playingEffects_; }
    // Called with every file name asked for: music, effects and preloads.
    void setFileObserver(std::function<void(const std::string& file)> observer) { fileObserver_ = std::move(observer); }
    // Back to the start state (volumes 1, no sound, ids from 1 again); keeps the observer.
    void reset();

private:
    void record(const std::string& line, bool traced = true);
    void observe(const std::string& file);

    std::string musicFile_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned nextEffectId_ = 1;
    std::set<unsigned> playingEffects_;
    std::vector<std::string> events_;
    std::function<void(const std::string& file)> fileObserver_;
};

}  // namespace tarnel
