/*
 * Drives the salon's panel by touch alone, rereading the page after each arrow tap.
 */
#include "SalonTools.h"

#include "GameState.h"
#include "HairSalon.h"
#include "OffscreenGame.h"
#include "tarnel/scene/Sprite.h"

namespace benchsupport {

void chooseSalonTool(HairSalon& salon, int t) {
    namespace tool = salon_layout::tool;
    // The icon table starts at tool 1, hence the index t - 1; the colour tool is sent to page 5
    // without a lookup.
    const int page = t == tool::kColour ? 5 : salon_layout::kIcons[static_cast<size_t>(t - 1)].page;
    // The guard ends the loop after 12 taps if the page never arrives.
    for (int guard = 0; guard < 12 && salon.getPage() != page; ++guard) {
        tarnel::Sprite* button = salon.getPage() < page ? salon.getNextButton() : salon.getPrevButton();
        const tarnel::Rect box = button->boundingBox();
        tap(tarnel::Vec2(box.getMidX(), box.getMidY()));
        stepFrames(20);
    }
    if (t != tool::kColour && salon.getSelectedTool() != t) {
        const tarnel::Vec2 at = salon_layout::kIcons[static_cast<size_t>(t - 1)].at;
        tap(design::point(at.x, at.y));
    }
}

}  // namespace benchsupport
