/*
 * Ties one sound effect to a timed action: startWithTarget plays the file and keeps the effect's
 * id, and stop ends that effect, so a sound longer than the duration is cut short.
 */
#include "SoundAction.h"

#include "tarnel/platform/Audio.h"

SoundAction* SoundAction::create(const std::string& fileName, float duration) {
    return tarnel::createAutoreleased<SoundAction>(fileName, duration);
}

bool SoundAction::init(const std::string& fileName, float duration) {
    if (!initWithDuration(duration)) return false;
    fileName_ = fileName;
    return true;
}

void SoundAction::startWithTarget(tarnel::Node* target) {
    tarnel::ActionInterval::startWithTarget(target);
    effectId_ = tarnel::audio()->playEffect(getFileName(), false);
    playing_ = true;
}

void SoundAction::stop() {
    tarnel::ActionInterval::stop();
    // Stopped once per start, even if the engine reports the end twice.
    if (!playing_) return;
    playing_ = false;
    tarnel::audio()->stopEffect(effectId_);
}

// Gives the same as clone, a fresh action that has not started and has id 0.
SoundAction* SoundAction::reverse() const { return create(fileName_, getDuration()); }

SoundAction* SoundAction::clone() const { return create(fileName_, getDuration()); }
