/*
 * Builds the make-up tables on first use and answers lookups and hit rectangles. makeSteps writes
 * the step entries; makePoints generates the marker points by filling patches, walking paths and
 * mirroring left sides onto right ones. regionSizes is derived from the step entries, so a
 * region's count stands in two places: its Region and the calls in makePoints that make its
 * points. The two must agree in number and order, because a marker belongs to a region by position
 * alone. step, markerPoints and regionSizes clamp the index and return references to tables that
 * live until the program ends.
 */
#include "MakeUpLayout.h"

#include <cmath>
#include <initializer_list>

namespace makeup_layout {
namespace {

using tarnel::Rect;
using tarnel::Vec2;

// Takes two corners and stores one corner and a size: kChin's 281, 449, 352, 490 becomes {281,
// 449, 71, 41}.
Rect bounds(float minX, float minY, float maxX, float maxY) { return {minX, minY, maxX - minX, maxY - minY}; }

// `given` first, then the rest spread evenly over the ellipse inside `area` (a sunflower
// spiral, so any count fills the patch without rows or gaps).
std::vector<Vec2> patch(Rect area, int count, std::initializer_list<Vec2> given) {
    std::vector<Vec2> points(given);
    // With 25 wanted and 5 given, the spiral adds 20. If the given points already reach the count,
    // none are added and none are cut.
    const int rest = count - static_cast<int>(points.size());
    const float cx = area.getMidX(), cy = area.getMidY();
    const float hw = area.size.width / 2 * 0.9f, hh = area.size.height / 2 * 0.9f;
    constexpr float kGoldenAngle = 2.39996323f;
    for (int i = 0; i < rest; ++i) {
        // The square root gives each point an equal share of area, where a linear radius would
        // crowd the centre. The half keeps r between 0 and 1: for 20 points it runs from about
        // 0.16 to 0.99.
        const float r = std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(rest));
        const float a = static_cast<float>(i) * kGoldenAngle;
        points.push_back({cx + hw * r * std::cos(a), cy + hh * r * std::sin(a)});
    }
    return points;
}

// `given` first, then the rest at even steps along `path` (which starts at the last given
// point), ending on its last point.
std::vector<Vec2> alongPath(int count, const std::vector<Vec2>& given, const std::vector<Vec2>& corners) {
    std::vector<Vec2> points(given);
    float length = 0;
    for (size_t i = 1; i < corners.size(); ++i) length += corners[i - 1].distance(corners[i]);
    // The given points use up part of the count, and n starts at 1, so the path's first corner,
    // already given, is not repeated.
    const int rest = count - static_cast<int>(points.size());
    for (int n = 1; n <= rest; ++n) {
        // Distance still to walk, reduced by each piece passed. On the right brow four steps share
        // a length of about 50.97; the third wants 38.23, passes the first piece of 26.93 and
        // lands 0.47 along the second, near (394.8, 743.3).
        float want = length * static_cast<float>(n) / static_cast<float>(rest);
        for (size_t i = 1; i < corners.size(); ++i) {
            const float piece = corners[i - 1].distance(corners[i]);
            // The last piece takes whatever is left, so rounding in the subtractions cannot lose
            // the final point; fmin then holds it on the last corner. A piece of zero length gives
            // its end corner instead of dividing by zero.
            if (want <= piece || i + 1 == corners.size()) {
                const float t = piece > 0 ? std::fmin(want / piece, 1.0f) : 1.0f;
                points.push_back(corners[i - 1] + (corners[i] - corners[i - 1]) * t);
                break;
            }
            want -= piece;
        }
    }
    return points;
}

// The left side's points mirrored into the right side's bounds.
std::vector<Vec2> mirrored(const std::vector<Vec2>& left, Rect from, Rect to) {
    std::vector<Vec2> points;
    points.reserve(left.size());
    // x is flipped and scaled, y just scaled, and the order is kept. The left eye's (167, 697)
    // lies on the outer edge and 47 up, so it lands on the right eye's outer edge at about (454,
    // 698.3). The source rectangle needs a width and height above zero.
    const float sx = to.size.width / from.size.width, sy = to.size.height / from.size.height;
    for (Vec2 p : left) points.push_back({to.getMaxX() - (p.x - from.getMinX()) * sx, to.getMinY() + (p.y - from.getMinY()) * sy});
    return points;
}

std::vector<Vec2> joined(std::initializer_list<std::vector<Vec2>> parts) {
    std::vector<Vec2> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Regions, as the table of each step gives them.
const Rect kForehead = bounds(219, 765, 371, 864), kChin = bounds(281, 449, 352, 490), kNose = bounds(288, 587, 330, 718),
           kCheekLeft = bounds(171, 498, 254, 646), kCheekRight = bounds(375, 494, 470, 649);
// makePoints reads these rectangles too, for patches and mirroring, except the brow areas, whose
// points come from literal paths. Given points and path corners are literals as well and do not
// follow a moved rectangle.
const Rect kEyeLeft = bounds(167, 650, 283, 721), kEyeRight = bounds(342, 650, 454, 723);
const Rect kLashesLeft = bounds(152, 652, 277, 727), kLashesRight = bounds(354, 656, 472, 726);
const Rect kBrowAreaLeft = bounds(183, 723, 270, 749), kBrowAreaRight = bounds(361, 726, 407, 747);
const Rect kLinerLeft = bounds(177, 658, 271, 699), kLinerRight = bounds(359, 659, 453, 699);
const Rect kBlushLeft = bounds(167, 510, 241, 642), kBlushRight = bounds(399, 508, 462, 645);
const Rect kLipsArea = bounds(266, 498, 371, 550);

std::vector<Step> makeSteps() {
    const Vec2 eyeLeftAt{427, 472}, rightAt{616, 362};
    // Entries are filled by position in the field order of Step, so a field added in the middle
    // shifts the values after it.
    std::vector<Step> steps(kStepCount);
    // These five regions hold 25 + 10 + 20 + 25 + 20 = 100 markers, which reaches both limits of
    // MakeUpCoverage, kMaxMarkers and kMaxRegions.
    steps[0] = {tray::kSponge, tray::kPowderBox, "P2_use_Sponge.png", {0.5f, 0}, {0, 50}, "P2_use_Sponge.png",
                {0.5f, 0}, {0, 1}, StampUnit::Rx, -1, HitShape::ToolBoxShrunk, "Powder drag.mp3", "VERY WELL DONE .mp3",
                0.01f,
                {{25, kForehead, "Char_Dirt_1.png", {512, 571}},
                 {10, kChin, "Char_Dirt_2.png", {523, 254}},
                 {20, kNose, "Char_Dirt_3.png", {511, 410}},
                 {25, kCheekLeft, "Char_Dirt_4.png", {428, 349}},
                 {20, kCheekRight, "Char_Dirt_5.png", {616, 362}}}};
    steps[1] = {tray::kDarkCircleBrush, tray::kNone, "P2_use_Eye_Back_Black_Remove_Brush_New.png", {1, 0.5f}, {0, 0},
                "P2_ease_Eye_Back_Black_Remove_Brush_dot.png", {1, 0.5f}, {0, 0}, StampUnit::None, -2,
                HitShape::DarkCircle, "eye shadow drag.mp3", "TOO GOOD .mp3", 0.01f,
                {{15, kEyeLeft, "Char_Eye_Dirt_hint_1.png", eyeLeftAt},
                 {15, kEyeRight, "Char_Eye_Dirt_hint_2.png", {598, 469}}}};
    steps[2] = {tray::kShadowBrush, tray::kShadowPalette, "P2_use_Eye_Shadow_Brush_New.png", {1, 0.5f}, {-50, 0},
                "P2_ease_Eye_Shadow_Brush_dot.png", {1, 0.5f}, {-1, 0}, StampUnit::Rx, -1, HitShape::ToolBoxShrunk,
                "eye shadow drag.mp3", "PERFECT .mp3", 0.01f,
                {{15, kEyeLeft, "Char_Eye_Dirt_hint_1.png", eyeLeftAt},
                 {15, kEyeRight, "Char_Eye_Dirt_hint_2.png", rightAt}}};
    steps[3] = {tray::kMascaraWand, tray::kMascaraBottle, "P2_use_Eye_lash_Tool_New.png", {0.5f, 0}, {0, 0},
                "P2_ease_Eye_lash_Tool_dot.png", {0.5f, 0}, {0, 0}, StampUnit::None, -1, HitShape::Mascara,
                "object use sound.mp3", "THE EYE LINER LOOKS STUNNINGS .mp3", 0.01f,
                {{25, kLashesLeft, "Char_Eye_lash_1.png", eyeLeftAt},
                 {25, kLashesRight, "Char_Eye_lash_2.png", rightAt}}};
    steps[4] = {tray::kBrowPencil, tray::kNone, "P2_use_Eye_Brow_Pancile_New.png", {0.5f, 0}, {0, 50},
                "P2_ease_Eye_Brow_Pancile_dot.png", {0.5f, 0}, {0, 1}, StampUnit::Ry, -1, HitShape::BrowPencil,
                "object use sound.mp3", "WOW PERFECT EYE BROWS.mp3", 0.0f,
                {{10, kBrowAreaLeft, "Char_Eye_Brow_1.png", eyeLeftAt},
                 {5, kBrowAreaRight, "Char_Eye_Brow_2.png", rightAt}}};
    steps[5] = {tray::kEyeliner, tray::kNone, "P2_use_Eye_Line_Pancile_New.png", {0.5f, 0}, {0, 0},
                "P2_ease_Eye_Line_Pancile_dot.png", {0.5f, 0}, {0, 0}, StampUnit::None, -1, HitShape::Eyeliner,
                "object use sound.mp3", "VERY WELL DONE .mp3", 0.01f,
                {{26, kLinerLeft, "Char_Eye_Line_1.png", eyeLeftAt},
                 {29, kLinerRight, "Char_Eye_Line_2.png", rightAt}}};
    steps[6] = {tray::kBlushBrush, tray::kBlushPlate, "P2_use_Blush_Tool_New.png", {1, 0}, {0, 0},
                "P2_use_Blush_Tool_Particl_New.png", {1, 0}, {0, 0}, StampUnit::None, -1, HitShape::Blush,
                "object use sound.mp3", "NICE BLUSHER .mp3", 0.01f,
                {{15, kBlushLeft, "Char_Dirt_4.png", {428, 349}},
                 {15, kBlushRight, "Char_Dirt_5.png", rightAt}}};
    steps[7] = {tray::kLipstick, tray::kNone, "P2_use_Lipstic_New.png", {0.5f, 0}, {0, 0}, "P2_ease_Lipstic_dot.png",
                {0.5f, 0}, {0, 0}, StampUnit::None, -1, HitShape::Lipstick, "object use sound.mp3",
                "LOVELY SHADE OF LIPS STICK.mp3", 0.01f, {{20, kLipsArea, "Char_Lips_Indication.png", {512, 270}}}};
    return steps;
}

std::vector<std::vector<Vec2>> makePoints() {
    std::vector<std::vector<Vec2>> all(kStepCount);
    all[0] = joined({
        patch(kForehead, 25, {{268, 864}, {238, 860}, {225, 841}, {219, 815}, {219, 795}}),
        patch(kChin, 10, {}),
        patch(kNose, 20, {}),
        patch(kCheekLeft, 25, {}),
        patch(kCheekRight, 20, {}),
    });
    const auto eyeLeft = patch(kEyeLeft, 15, {{167, 697}, {172, 671}, {184, 713}, {199, 662}, {205, 693}});
    all[1] = joined({eyeLeft, mirrored(eyeLeft, kEyeLeft, kEyeRight)});
    // Steps 1 and 2 work on the same two eye regions, so they share points; a new count in one
    // needs the same in the other.
    all[2] = all[1];
    // Lashes: the tips' arc over each eye, from the inner corner out.
    const auto lashes = alongPath(25, {{277, 662}, {268, 674}, {259, 685}},
                                  {{259, 685}, {240, 712}, {214.5f, 727}, {190, 716}, {167, 692}, {152, 662}});
    all[3] = joined({lashes, mirrored(lashes, kLashesLeft, kLashesRight)});
    // Brows: the left one whole, from its inner end; the right one's inner half.
    all[4] = joined({alongPath(10, {{270, 723}, {263, 729}, {252, 733}},
                               {{252, 733}, {235, 745}, {215, 749}, {197, 745}, {183, 737}}),
                     alongPath(5, {{361, 726}}, {{361, 726}, {384, 740}, {407, 747}})});
    // Eyeliner: round the inner corner, then along the upper lid to the outer corner.
    const std::vector<Vec2> linerStart{{271, 662}, {267, 672}, {265, 679}};
    // Starts on linerStart's last point, as alongPath expects. The right lid mirrors the corners
    // before the points are spaced, because it takes 26 steps along the line where the left takes
    // 23.
    const std::vector<Vec2> linerPath{{265, 679}, {255, 689}, {240, 697}, {224, 699},
                                      {208, 697}, {194, 690}, {184, 681}, {177, 672}};
    // The right lid has three markers more, spread along the same line.
    all[5] = joined({alongPath(26, linerStart, linerPath),
                     alongPath(29, mirrored(linerStart, kLinerLeft, kLinerRight),
                               mirrored(linerPath, kLinerLeft, kLinerRight))});
    const auto blushLeft = patch(kBlushLeft, 15, {{167, 642}, {173, 614}, {180, 591}});
    all[6] = joined({blushLeft, mirrored(blushLeft, kBlushLeft, kBlushRight)});
    all[7] = patch(kLipsArea, 20, {{266, 540}, {285, 542}, {300, 550}});
    return all;
}

const std::vector<Step>& steps() {
    // A function-local static is built once, on the first call, even with several threads.
    static const std::vector<Step> table = makeSteps();
    return table;
}

// Index 8, which kAllDone / 2 gives once the make-up is over, falls back to step 7, and a negative
// one to step 0.
int clampStep(int k) { return k < 0 ? 0 : k >= kStepCount ? kStepCount - 1 : k; }

}  // namespace

const Step& step(int k) { return steps()[static_cast<size_t>(clampStep(k))]; }

const std::vector<Vec2>& markerPoints(int k) {
    static const std::vector<std::vector<Vec2>> points = makePoints();
    return points[static_cast<size_t>(clampStep(k))];
}

const std::vector<int>& regionSizes(int k) {
    static const std::vector<std::vector<int>> sizes = [] {
        std::vector<std::vector<int>> out;
        for (const Step& s : steps()) {
            std::vector<int> counts;
            for (const Region& r : s.regions) counts.push_back(r.count);
            out.push_back(counts);
        }
        return out;
    }();
    return sizes[static_cast<size_t>(clampStep(k))];
}

int markerCount(int k) {
    int total = 0;
    for (int n : regionSizes(k)) total += n;
    return total;
}

Rect hitRect(HitShape shape, Vec2 f, Rect toolBox, tarnel::Size size) {
    const float w = size.width, h = size.height;
    switch (shape) {
        case HitShape::ToolBoxShrunk:
            return {toolBox.getMinX() + 10, toolBox.getMinY() + 10, toolBox.size.width - 20, toolBox.size.height - 20};
        case HitShape::DarkCircle: return {f.x - w / 1.1f, f.y - h / 3, 30, 50};
        case HitShape::Mascara: return {f.x - w * 0.25f, f.y + h / 1.2f, 15, 25};
        case HitShape::BrowPencil: return {f.x - w * 0.25f, f.y + h / 1.2f + 50, 20, 15};
        case HitShape::Eyeliner: return {f.x + w * 0.125f, f.y + h / 1.05f, 10, 10};
        case HitShape::Blush: return {f.x - w / 1.15f, f.y + h * 0.25f, 40, 60};
        // With the finger at (300, 500) and a 60 by 140 tool this is {290, 600, 30, 50}.
        case HitShape::Lipstick: return {f.x - w / 6, f.y + h / 1.4f, 30, 50};
    }
    return {};
}

}  // namespace makeup_layout
