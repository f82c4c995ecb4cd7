// A point of a canvas or of the window, in the units of whoever made it.
#pragma once

namespace assetgen {

struct Point {
    double x = 0, y = 0;
};

}  // namespace assetgen
