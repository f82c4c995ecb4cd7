// The game's screens the scenes benchmark measures, each reached by playing the game from its
// start: the title, the building, the spa's five pages with a job half done, and the make-up,
// styling, dress-up and hair-salon stages each at their busiest (the salon twice: lathered,
// and under the dryer). A screen is left in its moment
// (a finger may stay down on a tool) so that the frames drawn next show it.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "AppDelegate.h"

namespace scenes {

// The game as played so far.
struct Play {
    std::optional<AppDelegate> app;
};

struct Screen {
    std::string name;
    // Plays from the start to the screen; an empty answer when it got there, else what went wrong.
    std::function<std::string(Play&)> reach;
};

const std::vector<Screen>& screens();

}  // namespace scenes
