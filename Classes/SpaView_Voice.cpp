// The spa's spoken lines and the tool-sound gate.
#include <array>

#include "SpaView.h"
#include "tarnel/platform/Audio.h"

namespace {

// Index = the value of "voice to play"; empty entries play nothing.
constexpr std::array<const char*, 17> kVoiceLines{{
    nullptr,
    nullptr,
    "VERY NATURAL.mp3",
    "FEELING FRESH.mp3",
    "SO GOOD .mp3",
    "THE MASK IS AWESOME .mp3",
    "FEELING FRESH.mp3",
    "LOVE IT .mp3",
    "THE EYE BROWS ARE IN SHAPE NOW .mp3",
    "ALL THE PIMPLES ARE GONE .mp3",
    "HEY NO MORE BLACKETS .mp3",
    "AW EYE MASK .mp3",
    "VERY NICE .mp3",
    "THIS 1 IS AWESOME .mp3",
    "WOW FEELING GOOD AFTER THE STEAM .mp3",
    "WOW FEELING GOOD AFTER THE STEAM .mp3",
    "I AM FEELING REFRESH NOW .mp3",
}};

}  // namespace

void SpaView::mainsound(float) {
    setKeypadEnabled(true);
    currentVoiceId_ = tarnel::audio()->playEffect("TIME TO TAKE SOME FACE TREATMENT.mp3");
}

void SpaView::audioSound(float) {
    const int voice = voiceToPlay_;
    voiceToPlay_ = 0;
    if (voice < 0 || voice >= static_cast<int>(kVoiceLines.size())) return;
    const char* line = kVoiceLines[static_cast<size_t>(voice)];
    if (!line) return;
    // One voice at a time: a new compliment cuts the previous one off.
    if (currentVoiceId_ != 0) tarnel::audio()->stopEffect(currentVoiceId_);
    currentVoiceId_ = tarnel::audio()->playEffect(line);
}

void SpaView::playVoice(int voice) {
    voiceToPlay_ = voice;
    audioSound();
}

void SpaView::soundReset(float) { effectGate_ = 0; }

void SpaView::stopSound(float) { tarnel::audio()->stopAllEffects(); }
