// The one finger a stage follows while a tool works on the princess. A second finger or a resting
// palm would otherwise set the stroke's start under it (a streak from there to the tool), drag
// the tool to it, or end the drag with its lift. A finger that carries nothing gives way to the
// next one, so a resting palm never keeps the tool from the finger.
//
//   if (const tarnel::Touch* touch = finger_.take(touches, carrying)) start(touch->getLocation());
//   if (const tarnel::Touch* touch = finger_.in(touches)) move(touch->getLocation());
//   if (finger_.release(touches)) putBack();
#pragma once

#include <vector>

#include "tarnel/core/Touch.h"

class FollowedFinger {
public:
    // On touches began: the first touch, now followed, unless the finger followed so far is
    // still down and `busy` (then nullptr and nothing changes).
    const tarnel::Touch* take(const std::vector<tarnel::Touch*>& touches, bool busy) {
        if (touches.empty() || (id_ != tarnel::kNoFinger && busy)) return nullptr;
        id_ = touches.front()->getId();
        return touches.front();
    }

    // The followed finger's touch among `touches`, or nullptr.
    const tarnel::Touch* in(const std::vector<tarnel::Touch*>& touches) const { return tarnel::findTouch(touches, id_); }

    // On touches ended or cancelled: the followed finger's touch, now let go, or nullptr (and
    // still followed) when it is not among them.
    const tarnel::Touch* release(const std::vector<tarnel::Touch*>& touches) {
        const tarnel::Touch* touch = in(touches);
        if (touch) id_ = tarnel::kNoFinger;
        return touch;
    }

    // For a lift the stage never heard (touch was off while it happened).
    void forget() { id_ = tarnel::kNoFinger; }

private:
    int id_ = tarnel::kNoFinger;
};
