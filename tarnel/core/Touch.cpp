#include "tarnel/core/Touch.h"

namespace tarnel {

void Touch::setTouchInfo(int id, Vec2 locationInView, Vec2 location, bool isStart) {
    id_ = id;
    locationInView_ = locationInView;
    previousLocation_ = isStart ? location : location_;
    location_ = location;
    if (isStart) startLocation_ = location;
}

}  // namespace tarnel
