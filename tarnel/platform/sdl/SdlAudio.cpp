/*
 * Plays one music track and many overlapping effects through SDL2_mixer. The constructor settles
 * whether there is a device; without one, later calls keep and trace the state but never reach the
 * mixer. An effect request takes an id, then a cached chunk, then a channel, and effectChannels_
 * and channelOwners_ record that pairing from both sides, so they must change together. Nothing
 * signals the end of a sound: it is noticed by asking the mixer or when the channel is reused.
 */
#include "tarnel/platform/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/platform/FileUtils.h"

namespace tarnel {
namespace {

constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;
constexpr int kStartChannels = 16;
// Enough for every tool sound at once; past this an effect is dropped rather than growing forever.
constexpr int kMaxChannels = 256;


int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

SdlAudio::SdlAudio() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("audio: no sound (SDL audio: %s); keeping state only", SDL_GetError());
            return;
        }
        ownsAudioSubsystem_ = true;
    }
    // MP3 decoding is built into SDL2_mixer; a missing decoder only shows as files that do not load.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) != 0) {
        log("audio: no sound (cannot open the audio device: %s); keeping state only", Mix_GetError());
        // The destructor returns early without a device, so this path has to undo the setup
        // itself.
        Mix_Quit();
        if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ownsAudioSubsystem_ = false;
        return;
    }
    device_ = true;
    channelOwners_.assign(static_cast<size_t>(Mix_AllocateChannels(kStartChannels)), 0);
    applyEffectsVolume();
    Mix_VolumeMusic(mixerVolume(musicVolume_));
}

SdlAudio::~SdlAudio() {
    if (!device_) return;
    // The mixer plays straight from the chunks' memory, so the channels are halted before any
    // chunk is freed.
    Mix_HaltChannel(-1);
    freeMusic();
    for (auto& [name, chunk] : chunks_) {
        if (chunk) Mix_FreeChunk(chunk);
    }
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    if (ownsAudioSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::logOnce(const std::string& file, const std::string& message) {
    // The key is the file, not the message, so music and effects share the one line a name gets.
    if (loggedFiles_.insert(file).second) log("audio: %s", message.c_str());
}

// --- Music

void SdlAudio::freeMusic() {
    if (!music_) return;
    Mix_HaltMusic();
    Mix_FreeMusic(music_);
    music_ = nullptr;
}

void SdlAudio::playBackgroundMusic(const std::string& file, bool loop) {
    // The old track goes first, even when the same file is asked for again, so a repeated request
    // restarts it.
    freeMusic();
    musicFile_ = file;
    musicLoop_ = loop;
    musicPaused_ = false;
    trace("music play " + quoteTrace(file) + (loop ? " loop" : " once"));
    if (!device_) return;
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        logOnce(file, "cannot find " + file + "; it plays nothing");
        // Cleared on the failures below too, so isBackgroundMusicPlaying answers false for a track
        // that never started.
        musicFile_.clear();
        return;
    }
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) {
        logOnce(file, "cannot decode " + file + " (" + Mix_GetError() + "); it plays nothing");
        musicFile_.clear();
        return;
    }
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    // Here -1 loops without end and 1 plays once; Mix_PlayChannel counts extra repeats instead, so
    // once is 0 there.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        logOnce(file, "cannot play " + file + " (" + Mix_GetError() + ")");
        freeMusic();
        musicFile_.clear();
    }
}

void SdlAudio::stopBackgroundMusic() {
    freeMusic();
    musicFile_.clear();
    musicLoop_ = false;
    musicPaused_ = false;
}

void SdlAudio::pauseBackgroundMusic() {
    trace("music pause");
    // With no track musicPaused_ stays false, so the paused flag is only ever set together with a
    // track name.
    if (musicFile_.empty()) return;
    musicPaused_ = true;
    if (music_) Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    trace("music resume");
    musicPaused_ = false;
    if (music_) Mix_ResumeMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume, musicVolume_);
    trace("music volume " + formatTraceNumber(musicVolume_));
    if (device_) Mix_VolumeMusic(mixerVolume(musicVolume_));
}

bool SdlAudio::isBackgroundMusicPlaying() const {
    // Without a device a track counts as playing until it is paused, stopped or replaced, even one
    // asked for once.
    if (musicFile_.empty() || musicPaused_) return false;
    // A track played once ends by itself.
    return !device_ || Mix_PlayingMusic() != 0;
}

// --- Effects

Mix_Chunk* SdlAudio::chunkFor(const std::string& file) {
    if (auto found = chunks_.find(file); found != chunks_.end()) return found->second;
    Mix_Chunk* chunk = nullptr;
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        logOnce(file, "cannot find " + file + "; it plays nothing");
    } else {
        chunk = Mix_LoadWAV(path.c_str());
        if (!chunk) logOnce(file, "cannot decode " + file + " (" + Mix_GetError() + "); it plays nothing");
    }
    // A failed load is stored as null too, so later requests skip the search and the decoding.
    chunks_[file] = chunk;
    return chunk;
}

void SdlAudio::applyEffectsVolume() {
    // -1: every channel the mixer has now; channels added later get it in playOnFreeChannel.
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

int SdlAudio::playOnFreeChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 && channelOwners_.size() < static_cast<size_t>(kMaxChannels)) {
        // Doubles the pool, from 16 to 32, 64, 128 and at last 256; from there a full mixer gives
        // -1 to the caller.
        const int grown = std::min(kMaxChannels, static_cast<int>(channelOwners_.size()) * 2);
        channelOwners_.resize(static_cast<size_t>(Mix_AllocateChannels(grown)), 0);
        // New channels start at the mixer's own default volume, not at effectsVolume_.
        applyEffectsVolume();
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    return channel;
}

// Breaks the pairing on both sides; a channel that has no owner or is out of range changes
// nothing.
void SdlAudio::forgetChannel(int channel) {
    if (channel < 0 || static_cast<size_t>(channel) >= channelOwners_.size()) return;
    if (unsigned owner = channelOwners_[static_cast<size_t>(channel)]) effectChannels_.erase(owner);
    channelOwners_[static_cast<size_t>(channel)] = 0;
}

unsigned SdlAudio::playEffect(const std::string& file, bool loop) {
    // Taken before anything can fail, so ids run the same with or without a device, and a sound
    // that fails still returns a non-zero id.
    const unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // ids stay non-zero even after wrapping
    trace("effect play " + quoteTrace(file) + " id=" + std::to_string(id));
    if (!device_) {
        stateOnlyEffects_.insert(id);
        return id;
    }
    Mix_Chunk* chunk = chunkFor(file);
    if (!chunk) return id;
    const int channel = playOnFreeChannel(chunk, loop);
    if (channel < 0) {
        log("audio: every channel is busy; %s is dropped", file.c_str());
        return id;
    }
    forgetChannel(channel);  // whatever finished there before no longer answers to its id
    Mix_Volume(channel, mixerVolume(effectsVolume_));
    // Written only after forgetChannel, which would otherwise erase the new id instead of the old
    // one.
    channelOwners_[static_cast<size_t>(channel)] = id;
    effectChannels_[id] = channel;
    return id;
}

int SdlAudio::channelOfEffect(unsigned id) const {
    const auto found = effectChannels_.find(id);
    if (found == effectChannels_.end()) return -1;
    // The entry outlives the sound, so a finished effect is still found and the mixer has to be
    // asked.
    return Mix_Playing(found->second) ? found->second : -1;
}

bool SdlAudio::isEffectPlaying(unsigned id) const {
    if (!device_) return stateOnlyEffects_.contains(id);
    return channelOfEffect(id) >= 0;
}

void SdlAudio::stopEffect(unsigned id) {
    trace("effect stop id=" + std::to_string(id));
    if (!device_) {
        stateOnlyEffects_.erase(id);
        return;
    }
    const auto found = effectChannels_.find(id);
    if (found == effectChannels_.end()) return;
    const int channel = found->second;
    // Reusing a channel erases its former id, so a channel found here still belongs to this effect
    // and halting it cannot cut off a later one.
    Mix_HaltChannel(channel);
    forgetChannel(channel);
}

void SdlAudio::stopAllEffects() {
    trace("effect stop-all");
    stateOnlyEffects_.clear();
    if (!device_) return;
    Mix_HaltChannel(-1);
    effectChannels_.clear();
    std::fill(channelOwners_.begin(), channelOwners_.end(), 0u);
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume, effectsVolume_);
    trace("effects volume " + formatTraceNumber(effectsVolume_));
    if (device_) applyEffectsVolume();
}

void SdlAudio::preloadEffect(const std::string& file) {
    if (device_) chunkFor(file);
}

}  // namespace tarnel
