/*
 * Updates one finger's record in place and finds a finger in an event's list.
 */
#include "tarnel/core/Touch.h"

namespace tarnel {

void Touch::setTouchInfo(int id, Vec2 locationInView, Vec2 location, bool isStart) {
    id_ = id;
    locationInView_ = locationInView;
    // Must read location_ before it changes below; on a start both are equal.
    previousLocation_ = isStart ? location : location_;
    location_ = location;
    if (isStart) startLocation_ = location;
}

const Touch* findTouch(const std::vector<Touch*>& touches, int id) {
    for (const Touch* touch : touches) {
        if (touch->getId() == id) return touch;
    }
    return nullptr;
}

}  // namespace tarnel
