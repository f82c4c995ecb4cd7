// Design points of the spa stage (1024 x 768 layout space) that the tools measure against:
// coverage dots, water drops, brow hairs, pimples. Shared by the stage and its tests.
//
//   for (tarnel::Vec2 p : spa_layout::dotPoints()) ...
#pragma once

#include <array>

#include "tarnel/base/Geometry.h"

namespace spa_layout {

// 96 points spread evenly over the face, row by row from the chin up.
const std::array<tarnel::Vec2, 96>& dotPoints();

inline constexpr std::array<tarnel::Vec2, 17> kDropHomes{{
    {413, 558}, {442, 572}, {502, 557}, {536, 609}, {606, 599}, {548, 535}, {500, 448}, {556, 464}, {356, 460},
    {637, 547}, {649, 426}, {592, 392}, {664, 369}, {366, 391}, {448, 374}, {445, 326}, {605, 318},
}};

// Left brow, then right brow; the left set is mirrored.
inline constexpr std::array<std::array<tarnel::Vec2, 8>, 2> kBrowHairs{{
    {{{430, 523}, {415, 525}, {385, 526}, {440, 505}, {425, 508}, {404, 510}, {384, 511}, {455, 520}}},
    {{{564, 520}, {580, 520}, {606, 527}, {626, 532}, {573, 492}, {593, 498}, {617, 515}, {634, 515}}},
}};

// In the face layer's own space.
inline constexpr std::array<tarnel::Vec2, 7> kPimples{{
    {503, 562}, {577, 600}, {500, 460}, {400, 372}, {420, 286}, {580, 277}, {630, 350},
}};

}  // namespace spa_layout
