// One finger on the screen. Locations are design points (origin bottom-left); the view
// location is in surface pixels (origin top-left), as the platform reported it.
#pragma once

#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/base/Ref.h"

namespace tarnel {

class Touch : public Ref {
public:
    Touch() = default;

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    Vec2 getLocationInView() const { return locationInView_; }

    // Set by the dispatcher as events arrive.
    void setTouchInfo(int id, Vec2 locationInView, Vec2 location, bool isStart);

private:
    int id_ = 0;
    Vec2 location_;
    Vec2 previousLocation_;
    Vec2 startLocation_;
    Vec2 locationInView_;
};

// The touch of finger `id` among `touches`, or null when that finger is not among them. A handler
// that follows one finger of an all-at-once event keeps kNoFinger while it follows none.
inline constexpr int kNoFinger = -1;
const Touch* findTouch(const std::vector<Touch*>& touches, int id);

}  // namespace tarnel
