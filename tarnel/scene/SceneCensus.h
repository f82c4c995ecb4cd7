// What tools outside the game read from the live scene: how many engine objects exist (to see
// that long play leaks none) and where the running screen can be touched (for random play).
//
//   LiveCounts all = liveCounts();                       // every node and texture alive, ...
//   LiveCounts shown = countsOnShow(*director.getRunningScene());
//   for (const TouchTarget& target : touchTargets(*scene, director.getWinSize())) ...
#pragma once

#include <cstddef>
#include <vector>

#include "tarnel/base/Geometry.h"

namespace tarnel {

class Node;

struct LiveCounts {
    size_t nodes = 0;     // nodes alive
    size_t textures = 0;  // textures alive
    size_t actions = 0;   // actions running
    size_t timers = 0;    // timers and per-frame updates scheduled
};

// The whole process (the director's action manager and scheduler).
LiveCounts liveCounts();
// What the tree under `root` holds: its nodes, the textures its sprites show plus those the
// texture cache keeps, the actions running on its nodes and the timers and per-frame updates
// scheduled for them.
LiveCounts countsOnShow(const Node& root);

struct TouchTarget {
    Rect box;                  // design points, clipped to the window
    bool menuItem = false;     // an enabled item of an enabled menu
    bool fillsWindow = false;  // covers most of the window (a backdrop, more likely than a button)
};

// Every visible sprite and menu item under `root` (with all its ancestors visible) whose box
// meets the window, in drawing order of the tree walk. Plain sprites count: the game's buttons,
// tools and hit boxes are sprites tested against their boxes, some of them fully transparent.
std::vector<TouchTarget> touchTargets(const Node& root, Size winSize);

}  // namespace tarnel
