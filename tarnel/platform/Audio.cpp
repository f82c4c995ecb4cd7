#include "tarnel/platform/Audio.h"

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

}  // namespace tarnel
