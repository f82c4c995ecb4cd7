// Background music and sound effects, behind one interface so the game never sees the backend.
//
// The desktop plays through SDL2_mixer; tests and the headless runner use RecordingAudio,
// which is also what audio() gives when no backend has been set. A sound that cannot be
// loaded plays nothing.
//
//   tarnel::audio()->playBackgroundMusic("music/theme.ogg", true);
//   unsigned id = tarnel::audio()->playEffect("sfx/pop.wav");
//   tarnel::audio()->stopEffect(id);
#pragma once

#include <string>

namespace tarnel {

class Audio {
public:
    virtual ~Audio() = default;

    // --- Background music: one track at a time
    virtual void playBackgroundMusic(const std::string& file, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    // 0..1
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;
    // False while paused or stopped.
    virtual bool isBackgroundMusicPlaying() const = 0;

    // --- Effects: many at once, each known by the non-zero id playEffect returns
    virtual unsigned playEffect(const std::string& file, bool loop = false) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    // 0..1
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;
    virtual void preloadEffect(const std::string& file) = 0;
};

// The backend in use; a process-wide RecordingAudio when none is set. Never null.
Audio* audio();
// Not owned; null goes back to the recording backend.
void setAudio(Audio* backend);

// What every backend does with a volume it is given: outside 0..1 is clamped; NaN keeps
// `previous` (with one log line).
float clampVolume(float volume, float previous);

}  // namespace tarnel
