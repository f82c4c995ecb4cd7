// The Audio backend of the desktop player: SDL2_mixer plays the music and the effects.
//
// Files are found through FileUtils; decoded effects are kept per name. Each effect id maps
// to the mixer channel it plays on (a channel reused by a later effect no longer answers to
// the old id). Volumes reach the mixer at once, for the music and for every channel, and new
// effects start at the current effects volume. A sound that cannot be loaded plays nothing
// and logs one line, once per name. Without an audio device (no sound card) the backend logs
// one line and only keeps the state, as RecordingAudio does. Requests become the same trace
// lines as RecordingAudio's, so the desktop's --events read like the headless runner's.
//
//   tarnel::SdlAudio sound;                  // opens the default device
//   tarnel::setAudio(&sound);
//   unsigned id = sound.playEffect("shower.mp3", true);
//   sound.setEffectsVolume(0);               // the shower goes quiet now
//   sound.stopEffect(id);
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tarnel/platform/Audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace tarnel {

class SdlAudio final : public Audio {
public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // --- Music
    void playBackgroundMusic(const std::string& file, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    bool isBackgroundMusicPlaying() const override;

    // --- Effects
    unsigned playEffect(const std::string& file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }
    void preloadEffect(const std::string& file) override;

    // --- State
    // False when the device could not be opened: nothing is heard, the state is still kept.
    bool hasDevice() const { return device_; }
    // The track asked for last, empty when none (also when it could not be loaded).
    const std::string& musicFile() const { return musicFile_; }
    bool isMusicPaused() const { return musicPaused_; }
    // The mixer channel of a playing effect, -1 when it is not playing (or without a device).
    int channelOfEffect(unsigned id) const;
    bool isEffectPlaying(unsigned id) const;

private:
    // The decoded sound, or null (logged once) when it cannot be found or decoded.
    Mix_Chunk* chunkFor(const std::string& file);
    void freeMusic();
    void applyEffectsVolume();
    // A channel to play on, growing the mixer's channel count when every one is busy.
    int playOnFreeChannel(Mix_Chunk* chunk, bool loop);
    void forgetChannel(int channel);
    void logOnce(const std::string& file, const std::string& message);

    bool device_ = false;
    bool ownsAudioSubsystem_ = false;

    std::string musicFile_;
    bool musicLoop_ = false;
    bool musicPaused_ = false;
    Mix_Music* music_ = nullptr;
    float musicVolume_ = 1.f;

    float effectsVolume_ = 1.f;
    unsigned nextEffectId_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;   // null: known not to load
    std::map<unsigned, int> effectChannels_;     // id -> channel it was started on
    std::vector<unsigned> channelOwners_;        // channel -> id playing there, 0 for none
    std::set<unsigned> stateOnlyEffects_;      // without a device: ids started and not stopped
    std::set<std::string> loggedFiles_;
};

}  // namespace tarnel
