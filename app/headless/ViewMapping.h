// Where a point of the 1024 x 768 layout space lands on the surface, as a touch would arrive,
// and back.
//
// Layout point (x, y) → window point (x * win.w / 1024, y * win.h / 768) → surface pixel
// (wx * frame.w / win.w, frame.h - wy * frame.h / win.h): origin top-left, as the platform reports.
//
//   tarnel::Vec2 pixel = layoutToView({512, 384}, director.getWinSize(), director.getFrameSize());
//   tarnel::Vec2 layout = viewToLayout(pixel, director.getWinSize(), director.getFrameSize());
#pragma once

#include "tarnel/base/Geometry.h"

namespace headless {

inline constexpr tarnel::Size kLayoutSpace{1024, 768};

tarnel::Vec2 layoutToView(tarnel::Vec2 layoutPoint, tarnel::Size winSize, tarnel::Size frameSize);

// The layout point a touch at surface pixel `view` is, chosen so that layoutToView gives
// `view` back exactly wherever floats allow: a recording replays the very pixels it saw.
tarnel::Vec2 viewToLayout(tarnel::Vec2 view, tarnel::Size winSize, tarnel::Size frameSize);

}  // namespace headless
