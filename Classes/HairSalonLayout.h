// Design data of the hair salon (1024 x 768 layout space): the hairline the strands grow on,
// the default hair, the tool panel's icons and the twelve colour bottles.
//
//   for (tarnel::Vec2 p : salon_layout::frontAnchors()) ...
//   const salon_layout::Lock& lock = salon_layout::defaultHair()[i];   // front 0..163, back 164..211
#pragma once

#include <array>

#include "HairModel.h"
#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"

namespace salon_layout {

// Along the hairline from the left temple over the crown to the right temple, then three inner
// rows the same way; design points.
const std::array<tarnel::Vec2, salon_hair::kFrontCount>& frontAnchors();
// Behind the head, left to right; already in layer points (multiplied by rx, ry).
const std::array<tarnel::Vec2, salon_hair::kBackCount>& backAnchors();

// One strand of the default hair: its rotation and its length as a share k of ry.
struct Lock {
    float rotation = 180;
    float k = 1;
};
// Front strands 0..163, then back strands 0..47: combed into locks down both sides of the face.
const std::array<Lock, salon_hair::kStrandCount>& defaultHair();

// --- The tool panel: tool numbers 1..12 in icon order ------------------------------------------
namespace tool {
inline constexpr int kShampoo = 1;
inline constexpr int kTowel = 2;
inline constexpr int kShower = 3;
inline constexpr int kHairOil = 4;
inline constexpr int kComb = 5;
inline constexpr int kDryer = 6;
inline constexpr int kScissors = 7;
inline constexpr int kTrimmer = 8;
inline constexpr int kStraightener = 9;
inline constexpr int kCurler = 10;
inline constexpr int kSoftCurler = 11;
inline constexpr int kRazor = 12;
inline constexpr int kColour = 13;   // the spray, chosen by a bottle
inline constexpr int kCount = 13;
}  // namespace tool

struct Icon {
    const char* picture;
    tarnel::Vec2 at;
    int page;
};
// Index tool - 1.
inline constexpr std::array<Icon, 12> kIcons{{
    {"Panel_ShampooBottle.png", {170, 216}, 1},
    {"Panel_Towel.png", {529, 125}, 1},
    {"Panel_Shower.png", {887, 139}, 1},
    {"Panel_Hairoil.png", {179, 224}, 2},
    {"Panel_Comb.png", {526, 127}, 2},
    {"Panel_Dryer.png", {830, 127}, 2},
    {"Panel_Scissor.png", {231, 108}, 3},
    {"Panel_Trimmer.png", {538, 122}, 3},
    {"Panel_Straightner.png", {196, 111}, 4},
    {"Panel_Curlytool.png", {512, 116}, 4},
    {"Panel_SoftCurly.png", {857, 113}, 4},
    {"ToolRazor.png", {848, 128}, 3},
}};

inline constexpr int kPageCount = 6;
inline constexpr int kBottleCount = 12;
// Bottle n (1..12) stands at kBottleX[(n - 1) % 6], kBottleY, on page 5 (1..6) or 6 (7..12).
inline constexpr std::array<float, 6> kBottleX{125, 275, 425, 575, 725, 875};
inline constexpr float kBottleY = 130;
inline constexpr std::array<tarnel::Color3B, kBottleCount> kPalette{{
    {26, 159, 202}, {6, 68, 185}, {65, 0, 112}, {76, 231, 41}, {255, 240, 205}, {255, 0, 0},
    {251, 81, 0}, {10, 10, 10}, {219, 0, 168}, {204, 253, 76}, {60, 14, 8}, {250, 222, 130},
}};

// The tool a page selects when it opens: page 1..4 a tool, pages 5 and 6 the spray.
int firstToolOfPage(int page);
// Bottle 1..12 a colour page opens with (1 on page 5, 7 on page 6), 0 elsewhere.
int firstBottleOfPage(int page);

}  // namespace salon_layout
