/*
 * Keeps one process-wide backend pointer that setAudio() replaces and audio() reads on each call,
 * with a recording backend standing in while it is null.
 */
#include "tarnel/platform/Audio.h"

#include <algorithm>
#include <cmath>

#include "tarnel/base/Log.h"
#include "tarnel/platform/RecordingAudio.h"

namespace tarnel {
namespace {
Audio*& currentAudio() {
    static Audio* backend = nullptr;
    return backend;
}
}  // namespace

Audio* audio() {
    static RecordingAudio fallback;
    Audio* backend = currentAudio();
    return backend ? backend : &fallback;
}

void setAudio(Audio* backend) { currentAudio() = backend; }

float clampVolume(float volume, float previous) {
    // NaN has to be caught first, since std::clamp would pass it through.
    if (std::isnan(volume)) {
        log("audio: ignoring NaN volume");
        return previous;
    }
    return std::clamp(volume, 0.f, 1.f);
}

}  // namespace tarnel
