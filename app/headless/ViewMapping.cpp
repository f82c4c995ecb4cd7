/*
 * Converts points between layout space, y up, and surface pixels, y down, passing through the
 * window's size. viewToLayout inverts layoutToView, then corrects float rounding by trying
 * neighbouring values, so converting back gives the same pixel position where one is found.
 */
#include "app/headless/ViewMapping.h"

#include <cmath>
#include <limits>

namespace headless {

tarnel::Vec2 layoutToView(tarnel::Vec2 layoutPoint, tarnel::Size winSize, tarnel::Size frameSize) {
    // Before a design resolution exists the window is the frame itself.
    if (winSize.isEmpty()) winSize = frameSize;
    // With both sizes empty the origin is returned, which avoids dividing by zero below.
    if (winSize.isEmpty()) return {};
    const tarnel::Vec2 window(layoutPoint.x * winSize.width / kLayoutSpace.width,
                              layoutPoint.y * winSize.height / kLayoutSpace.height);
    // The subtraction flips y: with a 1024 x 768 window and a 2048 x 1536 frame, layout (100, 200)
    // becomes (200, 1136).
    return {window.x * frameSize.width / winSize.width, frameSize.height - window.y * frameSize.height / winSize.height};
}

}  // namespace headless

namespace headless {
namespace {

// Walks the floats next to `guess` for one that `forward` maps exactly onto `target`.
template <typename Forward>
float exactPreimage(float guess, float target, Forward forward) {
    if (forward(guess) == target) return guess;
    float down = guess;
    float up = guess;
    // Tries up to 64 floats on each side, nearest first; if none maps exactly, the plain guess
    // stands.
    for (int step = 0; step < 64; ++step) {
        down = std::nextafter(down, -std::numeric_limits<float>::infinity());
        up = std::nextafter(up, std::numeric_limits<float>::infinity());
        if (forward(up) == target) return up;
        if (forward(down) == target) return down;
    }
    return guess;
}

}  // namespace

tarnel::Vec2 viewToLayout(tarnel::Vec2 view, tarnel::Size winSize, tarnel::Size frameSize) {
    if (winSize.isEmpty()) winSize = frameSize;
    if (winSize.isEmpty()) return {};
    const float windowX = view.x * winSize.width / frameSize.width;
    const float windowY = (frameSize.height - view.y) * winSize.height / frameSize.height;
    const tarnel::Vec2 guess(windowX * kLayoutSpace.width / winSize.width, windowY * kLayoutSpace.height / winSize.height);
    const auto viewOf = [&](tarnel::Vec2 layout) { return layoutToView(layout, winSize, frameSize); };
    // Each axis is searched alone, because in layoutToView neither result coordinate depends on
    // the other input.
    return {exactPreimage(guess.x, view.x, [&](float x) { return viewOf({x, guess.y}).x; }),
            exactPreimage(guess.y, view.y, [&](float y) { return viewOf({guess.x, y}).y; })};
}

}  // namespace headless
