// Finger ids for the browser's pointers: the mouse is finger 0, each touch gets the lowest
// free id from 1 while it is down, so several fingers and the mouse can be down together.
//
//   WebTouches touches;
//   int id = touches.down(browserIdentifier);     // 1, 2, ...
//   std::optional<int> same = touches.find(browserIdentifier);
//   touches.up(browserIdentifier);
#pragma once

#include <map>
#include <optional>

namespace tarnel {

class WebTouches {
public:
    static constexpr int kMouseFinger = 0;

    int down(long identifier);
    std::optional<int> find(long identifier) const;
    // The id it had, forgotten from now on.
    std::optional<int> up(long identifier);
    // Every id still down, forgotten (the mouse included when it is down).
    std::map<long, int> takeAll();

    bool mouseDown = false;

private:
    std::map<long, int> ids_;  // browser identifier -> finger id
};

}  // namespace tarnel
