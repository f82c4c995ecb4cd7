/*
 * Keeps a small model of what would be sounding and a list of text lines describing the requests.
 * A request updates the fields first and passes its line to record() last, so a volume line shows
 * the value kept, not the one asked for. Requests that name a file tell the observer before they
 * change anything.
 */
#include "tarnel/platform/RecordingAudio.h"

#include "tarnel/base/Trace.h"

namespace tarnel {

void RecordingAudio::record(const std::string& line, bool traced) {
    events_.push_back(line);
    if (traced) trace(line);
}

void RecordingAudio::observe(const std::string& file) {
    // Calling an empty std::function throws, so having no observer must be checked for.
    if (fileObserver_) fileObserver_(file);
}

// --- Music

void RecordingAudio::playBackgroundMusic(const std::string& file, bool loop) {
    observe(file);
    musicFile_ = file;
    musicLoop_ = loop;
    musicPaused_ = false;
    record("music play " + quoteTrace(file) + (loop ? " loop" : " once"));
}

void RecordingAudio::stopBackgroundMusic() {
    musicFile_.clear();
    musicLoop_ = false;
    musicPaused_ = false;
    record("music stop", false);
}

void RecordingAudio::pauseBackgroundMusic() {
    // Without a track the flag stays false, yet the request is still recorded.
    if (!musicFile_.empty()) musicPaused_ = true;
    record("music pause");
}

void RecordingAudio::resumeBackgroundMusic() {
    musicPaused_ = false;
    record("music resume");
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume, musicVolume_);
    record("music volume " + formatTraceNumber(musicVolume_));
}

// --- Effects

unsigned RecordingAudio::playEffect(const std::string& file, bool loop) {
    observe(file);
    // The first effect gets id 1 and leaves 2 as the next.
    const unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // ids stay non-zero even after wrapping
    playingEffects_.insert(id);
    record("effect play " + quoteTrace(file) + " id=" + std::to_string(id));
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    // Erasing an id that is not in the set does nothing, so a repeated stop only adds another
    // line.
    playingEffects_.erase(id);
    record("effect stop id=" + std::to_string(id));
}

void RecordingAudio::stopAllEffects() {
    playingEffects_.clear();
    record("effect stop-all");
}

void RecordingAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume, effectsVolume_);
    record("effects volume " + formatTraceNumber(effectsVolume_));
}

void RecordingAudio::preloadEffect(const std::string& file) {
    observe(file);
    record("effect preload " + quoteTrace(file), false);
}

void RecordingAudio::reset() {
    musicFile_.clear();
    musicLoop_ = false;
    musicPaused_ = false;
    musicVolume_ = 1.f;
    effectsVolume_ = 1.f;
    // Numbering restarts, so an id handed out before the reset can later name a different effect.
    nextEffectId_ = 1;
    playingEffects_.clear();
    events_.clear();
}

}  // namespace tarnel
