// The Audio backend of the browser build: Web Audio plays the sounds the browser decoded
// before main, with the desktop mixer's rules: one music track (loop or once, pause and
// resume where it was), effects by non-zero id, volumes applied at once, stop one or all.
// A sound that cannot be found or decoded plays nothing and logs one line, once per name.
// Requests become the same trace lines as the other backends', so ?events reads the same.
//
//   tarnel::WebAudio sound;
//   tarnel::setAudio(&sound);
//   unsigned id = sound.playEffect("shower.mp3", true);
//   sound.stopEffect(id);
#pragma once

#include <set>
#include <string>

#include "tarnel/platform/Audio.h"

namespace tarnel {

class WebAudio final : public Audio {
public:
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override;

    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& file) override;

    bool isEffectPlaying(unsigned id) const;
    const std::string& musicFile() const { return musicFile_; }

private:
    // The decoded sound's path, or empty (logged once) when there is none.
    std::string soundPath(const std::string& file);

    std::string musicFile_;
    bool musicPaused_ = false;
    float musicVolume_ = 1.f;
    float effectsVolume_ = 1.f;
    unsigned nextEffectId_ = 1;
    std::set<std::string> loggedFiles_;
};

}  // namespace tarnel
