// A timed action that plays one sound effect when it starts and stops it when it stops, so a
// spoken line can take its place in an action sequence. It does nothing per frame; the sound
// plays whatever the sound switches say (callers decide whether to run it).
//
//   layer->runAction(Sequence::create(DelayTime::create(1), SoundAction::create("hello.mp3", 3)));
//   // the line starts after 1 s and is cut off 4 s after the start
#pragma once

#include <string>

#include "tarnel/actions/Action.h"

class SoundAction : public tarnel::ActionInterval {
public:
    // Null when the interval part cannot be set up.
    static SoundAction* create(const std::string& fileName, float duration);
    bool init(const std::string& fileName, float duration);

    void startWithTarget(tarnel::Node* target) override;
    void stop() override;
    // Both give a new action with the same file and duration.
    SoundAction* reverse() const override;
    SoundAction* clone() const override;
    bool callsOut() const override { return true; }

    const std::string& getFileName() const { return fileName_; }
    // The playing effect's id; 0 until started.
    unsigned getID() const { return effectId_; }

private:
    std::string fileName_;
    unsigned effectId_ = 0;
    bool playing_ = false;
};
