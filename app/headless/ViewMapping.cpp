#include "app/headless/ViewMapping.h"

namespace headless {

tarnel::Vec2 layoutToView(tarnel::Vec2 layoutPoint, tarnel::Size winSize, tarnel::Size frameSize) {
    // Before a design resolution exists the window is the frame itself.
    if (winSize.isEmpty()) winSize = frameSize;
    if (winSize.isEmpty()) return {};
    const tarnel::Vec2 window(layoutPoint.x * winSize.width / kLayoutSpace.width,
                              layoutPoint.y * winSize.height / kLayoutSpace.height);
    return {window.x * frameSize.width / winSize.width, frameSize.height - window.y * frameSize.height / winSize.height};
}

}  // namespace headless
