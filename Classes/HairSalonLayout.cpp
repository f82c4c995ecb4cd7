#include "HairSalonLayout.h"

#include <cmath>
#include <numbers>

#include "GameState.h"

using tarnel::Vec2;

namespace salon_layout {

namespace {

// The hairline is an arc of an ellipse over the head; inner rows are smaller arcs inside it.
constexpr float kHeadX = 514;
constexpr float kHeadY = 560;
struct Row {
    int count;
    float halfWidth, halfHeight;
    float fromDegrees, toDegrees;  // angle on the ellipse, counter-clockwise from the right
};
// 56 + 44 + 36 + 28 = 164. The outer row starts at the left temple (about (384, 535)).
constexpr std::array<Row, 4> kFrontRows{{
    {56, 132.5f, 123.4f, 192, -12},
    {44, 118, 112, 186, -6},
    {36, 100, 100, 176, 4},
    {28, 78, 86, 160, 20},
}};
constexpr Row kBackRow{48, 138, 116, 184, -4};

Vec2 onRow(const Row& row, int i) {
    const float t = row.count == 1 ? 0 : static_cast<float>(i) / static_cast<float>(row.count - 1);
    const float degrees = row.fromDegrees + (row.toDegrees - row.fromDegrees) * t;
    const float radians = degrees * std::numbers::pi_v<float> / 180;
    return {kHeadX + row.halfWidth * std::cos(radians), kHeadY + row.halfHeight * std::sin(radians)};
}

// A fixed small jitter per strand, so locks are not ruler-straight (no random source: the
// default hair is the same every time).
float jitter(int i, float amplitude) {
    const auto h = static_cast<uint32_t>(i) * 2654435761u;
    return amplitude * (static_cast<float>((h >> 8) & 0xffff) / 65535.0f * 2 - 1);
}

// A strand rooted at `root` falls away from the parting over the crown: the left half down to
// the left, the right half down to the right, in locks of six that share a direction. Near the
// parting the locks are short and swept well to the side, a fringe over the brows; at the
// temples they are long and hang almost straight.
Lock lockFor(Vec2 root, int lock, int i, bool back) {
    const float side = std::fmax(-1, std::fmin(1, (root.x - kHeadX) / 132.5f));   // -1 left .. 1 right
    const float lockSide = std::round(side * 6) / 6;
    const float away = lockSide < 0 ? 1.0f : -1.0f;   // clockwise past 180 is down to the left
    const float reach = std::fabs(lockSide);
    Lock l;
    if (back) {
        l.rotation = 180 + away * (6 + 14 * reach) + jitter(i, 2);
        l.k = 0.8f + 0.2f * reach + jitter(i, 0.05f);
    } else {
        l.rotation = 180 + away * (62 - 44 * reach) + jitter(lock, 3);
        l.k = 0.42f + 0.58f * std::pow(reach, 1.5f) + jitter(i, 0.04f);
    }
    if (l.rotation > 200) l.rotation -= 360;    // as the hair was authored: -146 rather than 214
    l.k = std::fmin(1, std::fmax(0.35f, l.k));
    return l;
}

}  // namespace

const std::array<Vec2, salon_hair::kFrontCount>& frontAnchors() {
    static const auto points = [] {
        std::array<Vec2, salon_hair::kFrontCount> out{};
        size_t n = 0;
        for (const Row& row : kFrontRows) {
            for (int i = 0; i < row.count; ++i) out[n++] = onRow(row, i);
        }
        return out;
    }();
    return points;
}

const std::array<Vec2, salon_hair::kBackCount>& backAnchors() {
    // Layer points: recomputed from the design ratios in force on every call.
    static std::array<Vec2, salon_hair::kBackCount> out{};
    const float rx = design::rx();
    const float ry = design::ry();
    for (int i = 0; i < salon_hair::kBackCount; ++i) {
        const Vec2 p = onRow(kBackRow, i);
        out[static_cast<size_t>(i)] = {p.x * rx, p.y * ry};
    }
    return out;
}

const std::array<Lock, salon_hair::kStrandCount>& defaultHair() {
    static const auto table = [] {
        std::array<Lock, salon_hair::kStrandCount> out{};
        const auto& front = frontAnchors();
        for (int i = 0; i < salon_hair::kFrontCount; ++i) out[static_cast<size_t>(i)] = lockFor(front[static_cast<size_t>(i)], i / 6, i, false);
        for (int i = 0; i < salon_hair::kBackCount; ++i) {
            out[static_cast<size_t>(salon_hair::kFrontCount + i)] = lockFor(onRow(kBackRow, i), i / 6, i, true);
        }
        // The first strand at the left temple hangs straight to full length.
        out[0] = {195.27f, 1};
        return out;
    }();
    return table;
}

int firstToolOfPage(int page) {
    switch (page) {
        case 1: return tool::kShampoo;
        case 2: return tool::kHairOil;
        case 3: return tool::kScissors;
        case 4: return tool::kStraightener;
        case 5:
        case 6: return tool::kColour;
        default: return 0;
    }
}

int firstBottleOfPage(int page) {
    if (page == 5) return 1;
    if (page == 6) return 7;
    return 0;
}

}  // namespace salon_layout
