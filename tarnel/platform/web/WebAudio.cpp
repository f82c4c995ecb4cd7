/*
 * Passes the game's sound requests to the browser functions, writing trace lines along the way.
 * Starting a sound goes through soundPath(), which turns a name into a path the browser has
 * decoded, or an empty string that means silence. The music track's name and pause flag are kept
 * here, while effects are tracked by the browser side under the ids handed out here. Both volumes
 * are stored as well, so sounds started later get them.
 */
#include "tarnel/platform/web/WebAudio.h"

#include "tarnel/base/Log.h"
#include "tarnel/base/Trace.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/web/WebBridge.h"

namespace tarnel {

std::string WebAudio::soundPath(const std::string& file) {
    const std::string path = FileUtils::instance().fullPathForFilename(file);
    if (path.empty()) {
        // The set holds names as the caller gave them and is shared with the message below, so one
        // name logs one line in total, whichever problem comes first.
        if (loggedFiles_.insert(file).second) log("audio: cannot find %s; it plays nothing", file.c_str());
        return {};
    }
    if (!tarnel_web_sound_known(path.c_str())) {
        if (loggedFiles_.insert(file).second) log("audio: cannot decode %s; it plays nothing", file.c_str());
        return {};
    }
    return path;
}

void WebAudio::playBackgroundMusic(const std::string& file, bool loop) {
    tarnel_web_music_stop();
    musicFile_ = file;
    musicPaused_ = false;
    trace("music play " + quoteTrace(file) + (loop ? " loop" : " once"));
    const std::string path = soundPath(file);
    // Clearing the name on failure makes isBackgroundMusicPlaying() answer false. The previous
    // track has already been stopped by then.
    if (path.empty() || !tarnel_web_music_play(path.c_str(), loop ? 1 : 0, musicVolume_)) musicFile_.clear();
}

void WebAudio::stopBackgroundMusic() {
    tarnel_web_music_stop();
    musicFile_.clear();
    musicPaused_ = false;
}

void WebAudio::pauseBackgroundMusic() {
    trace("music pause");
    // Without a track the pause flag stays unset, though the request has been traced.
    if (musicFile_.empty()) return;
    musicPaused_ = true;
    tarnel_web_music_pause();
}

void WebAudio::resumeBackgroundMusic() {
    trace("music resume");
    musicPaused_ = false;
    tarnel_web_music_resume();
}

void WebAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clampVolume(volume, musicVolume_);
    trace("music volume " + formatTraceNumber(musicVolume_));
    tarnel_web_music_volume(musicVolume_);
}

// The name outlives a track that ran to its end, so the browser has to be asked too.
bool WebAudio::isBackgroundMusicPlaying() const {
    // A track played once ends by itself.
    return !musicFile_.empty() && !musicPaused_ && !tarnel_web_music_ended();
}

unsigned WebAudio::playEffect(const std::string& file, bool loop) {
    // An id is used up and returned even when nothing can play, so callers get no failure signal
    // here.
    const unsigned id = nextEffectId_++;
    if (nextEffectId_ == 0) nextEffectId_ = 1;  // ids stay non-zero even after wrapping
    trace("effect play " + quoteTrace(file) + " id=" + std::to_string(id));
    const std::string path = soundPath(file);
    if (!path.empty()) tarnel_web_effect_play(path.c_str(), loop ? 1 : 0, effectsVolume_, id);
    return id;
}

void WebAudio::stopEffect(unsigned id) {
    trace("effect stop id=" + std::to_string(id));
    tarnel_web_effect_stop(id);
}

void WebAudio::stopAllEffects() {
    trace("effect stop-all");
    tarnel_web_effect_stop_all();
}

void WebAudio::setEffectsVolume(float volume) {
    effectsVolume_ = clampVolume(volume, effectsVolume_);
    trace("effects volume " + formatTraceNumber(effectsVolume_));
    tarnel_web_effects_volume(effectsVolume_);
}

// Only the lookup matters here: a missing or undecodable sound is logged now instead of at its
// first play.
void WebAudio::preloadEffect(const std::string& file) { soundPath(file); }

bool WebAudio::isEffectPlaying(unsigned id) const { return tarnel_web_effect_playing(id) != 0; }

}  // namespace tarnel
