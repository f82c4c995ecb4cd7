// The make-up stage's tables: the eight steps with their tools, stamps, hit rectangles, regions,
// hint pictures, sounds and marker points, and the tray with its three pages. Body-local points
// are pixels of "Char_Body.png" (y up); design points are the 1024 x 768 layout space.
//
//   const makeup_layout::Step& step = makeup_layout::step(tool_step / 2);
//   for (tarnel::Vec2 p : makeup_layout::markerPoints(2)) ...
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "tarnel/base/Geometry.h"

namespace makeup_layout {

inline constexpr int kStepCount = 8;
inline constexpr int kTrayToolCount = 12;
inline constexpr int kPageCount = 3;
// tool_step after the last make-up.
inline constexpr int kAllDone = 16;

// --- The tray ---------------------------------------------------------------------------------
namespace tray {
inline constexpr int kPowderBox = 0, kSponge = 1, kDarkCircleBrush = 2, kShadowPalette = 3, kShadowBrush = 4,
                     kMascaraBottle = 5, kMascaraWand = 6, kBrowPencil = 7, kEyeliner = 8, kBlushPlate = 9,
                     kBlushBrush = 10, kLipstick = 11, kNone = -1;
}

struct TrayTool {
    const char* picture;
    tarnel::Vec2 home;  // design
    int page;           // 1..3
};
inline constexpr std::array<TrayTool, kTrayToolCount> kTray{{
    {"P2_penal_Powder_Box_New.png", {202, 158}, 1},
    {"P2_penal_Sponge.png", {201, 159}, 1},
    {"P2_penal_Eye_Back_Black_Remove_Brush_New.png", {493, 134}, 1},
    {"P2_penal_Eye_Shadow_Tool_New.png", {784, 126}, 1},
    {"P2_penal_Eye_Shadow_Brush_New.png", {804, 125}, 1},
    {"P2_penal_Eye_Lash_Tool_1_New.png", {190, 181}, 2},
    {"P2_penal_Eye_Line_Pancile_2_New.png", {200, 183}, 2},
    {"P2_penal_Eye_Brow_Pancile_New.png", {543, 166}, 2},
    {"P2_penal_Eye_Line_Pancile_New.png", {816, 189}, 2},
    {"P2_penal_Blush_Tool_Plat_New.png", {281, 149}, 3},
    {"P2_penal_Blush_Brush_New.png", {269, 153}, 3},
    {"P2_penal_Lipstic_New.png", {716, 184}, 3},
}};
// How far (design units) the tools of a page that is not shown wait beside the window.
inline constexpr float kPageShift = 1500;

// --- The steps --------------------------------------------------------------------------------
enum class HitShape : uint8_t {
    ToolBoxShrunk,   // the tool's own box, 10 in from every side
    DarkCircle,      // (bx - w / 1.1, by - h / 3, 30, 50)
    Mascara,         // (bx - w * 0.25, by + h / 1.2, 15, 25)
    BrowPencil,      // (bx - w * 0.25, by + h / 1.2 + 50, 20, 15)
    Eyeliner,        // (bx + w * 0.125, by + h / 1.05, 10, 10)
    Blush,           // (bx - w / 1.15, by + h * 0.25, 40, 60)
    Lipstick,        // (bx - w / 6, by + h / 1.4, 30, 50)
};

// Which window ratio a stamp offset of 50 is measured in.
enum class StampUnit : uint8_t { None, Rx, Ry };

struct Region {
    int count;
    tarnel::Rect bounds;        // body-local
    const char* hint;           // its hint picture
    tarnel::Vec2 particleAt;    // design; where its sparkle bursts
};

struct Step {
    int trayTool;               // picked up to start the step
    int holder;                 // lit with it (tray::kNone when it has none)
    const char* inHand;
    tarnel::Vec2 inHandAnchor;
    tarnel::Vec2 inHandOffset;  // body-local, from the finger
    const char* stamp;
    tarnel::Vec2 stampAnchor;
    tarnel::Vec2 stampOffset;   // multiples of 50 * unit, layer space
    StampUnit stampUnit;
    int stampZ;
    HitShape hit;
    const char* dragSound;
    const char* compliment;
    float regionDelay;          // before a finished region's sparkle
    std::vector<Region> regions;
};

// Step k is the make-up of waiting tool_step 2k (held in 2k + 1).
const Step& step(int k);
int markerCount(int k);
// The step's marker points, region after region (body-local).
const std::vector<tarnel::Vec2>& markerPoints(int k);
const std::vector<int>& regionSizes(int k);

// The step's hit rectangle (body-local) for the finger at `finger` (body-local), with the tool in
// hand of content size `toolSize` whose box (body-local) is `toolBox`.
tarnel::Rect hitRect(HitShape shape, tarnel::Vec2 finger, tarnel::Rect toolBox, tarnel::Size toolSize);

// --- Pictures of the princess (body-local points) ------------------------------------------------
inline constexpr tarnel::Vec2 kBodyAt{522, 249};  // design
inline constexpr tarnel::Vec2 kHairAt{301, 542};
inline constexpr tarnel::Vec2 kEyeWhiteRight{401.5f, 683}, kEyeWhiteLeft{224.5f, 681};
inline constexpr tarnel::Vec2 kEyeballRight{402.5f, 691}, kEyeballLeft{225.5f, 688};
// Where the eyeballs aim from when they follow the finger, and how far they follow it.
inline constexpr tarnel::Vec2 kEyeAimRight{402.5f, 685}, kEyeAimLeft{225.5f, 685};
inline constexpr float kEyeFollow = 0.012f;
inline constexpr tarnel::Vec2 kLashRight{415.5f, 694}, kLashLeft{210.5f, 691};
inline constexpr tarnel::Vec2 kBrowRight{402.5f, 735}, kBrowLeft{224.5f, 735};
inline constexpr tarnel::Vec2 kLips{317.5f, 525};
inline constexpr tarnel::Vec2 kDirt{315, 663};
inline constexpr tarnel::Vec2 kEyeDirtLeft{224, 686}, kEyeDirtRight{401, 687};
inline constexpr tarnel::Vec2 kShadowLeft{223, 698}, kShadowRight{401, 697};
inline constexpr tarnel::Vec2 kOpenShadowLeft{214, 690}, kOpenShadowRight{411, 693};
inline constexpr tarnel::Vec2 kLinerLeft{223.5f, 681}, kLinerRight{402.5f, 682};
inline constexpr tarnel::Vec2 kBlush{316, 583};
inline constexpr tarnel::Vec2 kClosedEyes{312, 691};

}  // namespace makeup_layout
