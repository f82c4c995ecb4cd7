/*
 * Keeps the strands of hair as numbers and applies the washing, styling and cutting tools to them.
 * A tool walks the strands, finds those hit by the finger or a probe box, and changes them through
 * edit, which marks the cached Shape stale and lists the strand as changed until clearChanged.
 * strands_, shapes_ and changedFlag_ share one index, so they must grow and shrink together.
 * Cutting tools also append falling pieces to the caller's vector.
 */
#include "HairModel.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using tarnel::AffineTransform;
using tarnel::Rect;
using tarnel::Vec2;

namespace salon_hair {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kAliveWidth = 0.05f;
constexpr float kOilStep = 0.1f;

}  // namespace

// A frame other than 2 gives the first picture.
const char* picture(Style style, int frame) {
    const bool second = frame == 2;
    switch (style) {
        case Style::Curly: return second ? "Curl_Hair_2.png" : "Curl_Hair_1.png";
        case Style::SoftCurly: return second ? "Soft_Curl_Hair_2.png" : "Soft_Curl_Hair_1.png";
        case Style::Straight: break;
    }
    return second ? "Straight_Hair_2.png" : "Straight_Hair_1.png";
}

HairModel::HairModel(Scales scales, Draw draw) : scales_(scales), draw_(std::move(draw)) {
    // A missing draw becomes one that returns 0, so shower can call it unchecked and then reports
    // false for each rinsed strand.
    if (!draw_) draw_ = [] { return 0u; };
}

void HairModel::setPictureSize(tarnel::Size size) {
    // An empty picture would make every strand a point no finger can find; keep a 1 x 1 box.
    picture_ = size.isEmpty() ? tarnel::Size(1, 1) : size;
    // The size feeds each anchor, matrix and reach, so every cached shape is stale.
    for (Shape& s : shapes_) s.fresh = false;
}

int HairModel::addStrand(Vec2 root, bool back, int z) {
    Strand strand;
    strand.root = root;
    strand.back = back;
    strand.z = z;
    strand.scaleX = scales_.rx;
    strand.scaleY = scales_.ry;
    strands_.push_back(strand);
    shapes_.emplace_back();
    changedFlag_.push_back(0);
    const int i = size() - 1;
    // Must follow the three push calls, because touch indexes shapes_ and changedFlag_.
    touch(i);
    return i;
}

void HairModel::clear() {
    strands_.clear();
    shapes_.clear();
    changedFlag_.clear();
    // Indices left here would make clearChanged write past the emptied changedFlag_.
    changed_.clear();
}

// Write through the reference before asking for geometry again: a call to shape in between would
// cache the old values as fresh. Adding a strand can invalidate the reference.
Strand& HairModel::edit(int i) {
    touch(i);
    return strands_[static_cast<size_t>(i)];
}

void HairModel::touch(int i) {
    const auto k = static_cast<size_t>(i);
    shapes_[k].fresh = false;
    // The flag keeps an index in changed_ once, however often the strand is edited.
    if (!changedFlag_[k]) {
        changedFlag_[k] = 1;
        changed_.push_back(i);
    }
}

void HairModel::clearChanged() {
    for (int i : changed_) changedFlag_[static_cast<size_t>(i)] = 0;
    changed_.clear();
    zChanged_ = false;
}

// --- Geometry ---------------------------------------------------------------------------------

const HairModel::Shape& HairModel::shape(int i) const {
    Shape& s = shapes_[static_cast<size_t>(i)];
    if (s.fresh) return s;
    const Strand& st = strand(i);
    // The same steps as a node's own transform, so boxes agree with the sprite's to the bit.
    const Vec2 anchor{kStrandAnchor.x * picture_.width, kStrandAnchor.y * picture_.height};
    // The anchor goes to the origin first, then scale, then rotation, then the move to the root,
    // so the root stays put as the strand grows and turns.
    AffineTransform t = AffineTransform::translation(-anchor.x, -anchor.y);
    if (st.scaleX != 1 || st.scaleY != 1) t = AffineTransform::scale(st.scaleX, st.scaleY).after(t);
    if (st.rotation != 0) t = AffineTransform::rotationClockwise(st.rotation).after(t);
    s.toLayer = AffineTransform::translation(st.root.x, st.root.y).after(t);
    s.invertible = st.scaleX != 0 && st.scaleY != 0;
    // A zero scale has no inverse; underFinger tests invertible before it would use this identity.
    s.toStrand = s.invertible ? s.toLayer.inverted() : AffineTransform::identity();
    // Distance from the root to the farthest corner, so a circle of this radius holds the strand
    // at any rotation.
    const float farX = std::max(anchor.x, picture_.width - anchor.x) * std::fabs(st.scaleX);
    const float farY = std::max(anchor.y, picture_.height - anchor.y) * std::fabs(st.scaleY);
    s.reach = std::sqrt(farX * farX + farY * farY);
    s.fresh = true;
    return s;
}

// With s at 0.5 the width limit is 0.025. Oil does not ask this, so it can bring hidden or thin
// strands back.
bool HairModel::alive(int i) const {
    const Strand& st = strand(i);
    return st.visible && st.scaleX > kAliveWidth * scales_.s;
}

bool HairModel::underFinger(int i, Vec2 p) const {
    const Strand& st = strand(i);
    const Shape& s = shape(i);
    if (!s.invertible) return false;
    // Most strands are far from the finger: the root distance rules them out without the matrix.
    const Vec2 d = p - st.root;
    if (d.dot(d) > s.reach * s.reach) return false;
    const Vec2 local = s.toStrand.apply(p);
    return local.x >= 0 && local.x <= picture_.width && local.y >= 0 && local.y <= picture_.height;
}

Rect HairModel::boundingBox(int i) const {
    return shape(i).toLayer.apply(Rect(0, 0, picture_.width, picture_.height));
}

float HairModel::cutLength(int i, Vec2 p) const {
    // With a picture 200 high and the finger 90.7 from the root, this gives 90 / 200 = 0.45.
    return std::floor(strand(i).root.distance(p)) / picture_.height;
}

// --- Washing and oil --------------------------------------------------------------------------

int HairModel::shampooTarget(Vec2 p, float top) const {
    if (!(p.y < top)) return -1;
    // The loop ends at the first back strand, so front strands must be added before back ones.
    for (int i = 0; i < size() && !strand(i).back; ++i) {
        if (underFinger(i, p)) return i;
    }
    return -1;
}

std::vector<Rinsed> HairModel::shower(const Rect& probe) {
    std::vector<Rinsed> rinsed;
    // Each pass breaks at its first hit, so one call turns at most one front and one back strand.
    // Those already at 180 are skipped, which lets repeated calls reach the rest.
    for (const bool back : {false, true}) {
        for (int i = 0; i < size(); ++i) {
            const Strand& st = strand(i);
            if (st.back != back || !alive(i) || st.rotation == 180 || !boundingBox(i).intersectsRect(probe)) continue;
            edit(i).rotation = 180;
            rinsed.push_back({i, draw_() % 3 == 1});
            break;
        }
    }
    setPreviousRotation();
    return rinsed;
}

void HairModel::comb(Vec2 p, Vec2 dragStart) {
    // With x first, the angle runs clockwise from the y axis: a drag along +y gives 0, along +x
    // 90.
    const float theta = std::atan2(p.x - dragStart.x, p.y - dragStart.y) * kDegreesPerRadian;
    // The first strand hit turns by theta less its stored rotation: at rotation 30, stored 10 and
    // theta 50 it lands on 70.
    bool storedSinceChange = false;
    for (int i = 0; i < size(); ++i) {
        if (!alive(i) || !underFinger(i, p)) continue;
        Strand& st = edit(i);
        st.combAngle = theta;
        // After the first strand every rotation was just stored, so the rest land on theta.
        st.rotation = storedSinceChange ? theta : st.rotation + (theta - st.prevRotation);
        storedSinceChange = true;
        setPreviousRotation();
    }
}

void HairModel::setPreviousRotation() {
    // Bypasses edit because prevRotation has no part in the geometry.
    for (Strand& st : strands_) st.prevRotation = st.rotation;
}

void HairModel::oil(Vec2 p, const Rect& probe) {
    for (int i = 0; i < size(); ++i) {
        const Strand& st = strand(i);
        // Growth stops once scaleY reaches s: with s at 0.5, 0.48 grows to 0.53 and then stays.
        // The root test also catches strands with zero scale, which underFinger rejects.
        if (!(underFinger(i, p) || probe.containsPoint(st.root)) || !(st.scaleY < scales_.s)) continue;
        Strand& grown = edit(i);
        grown.scaleX = scales_.rx;
        grown.scaleY += kOilStep * scales_.s;
        grown.visible = true;
    }
}

// --- Styling and colour -----------------------------------------------------------------------

void HairModel::blow(Vec2 p) {
    for (int i = 0; i < size(); ++i) {
        const Strand& st = strand(i);
        if (alive(i)) {
            const float a = std::atan2(p.y - st.root.y, p.x - st.root.x) * kDegreesPerRadian;
            // A finger straight above the root gives a = 90 and rotation 180; one to its right
            // gives 0 and 270.
            const float away = 270 - a;
            if (st.rotation != away) edit(i).rotation = away;
        }
        if (st.back) continue;
        // Roots nearer the finger get a higher z: a distance of 100.5 gives 667.
        const int z = static_cast<int>(768 - st.root.distance(p));
        if (st.z != z) {
            edit(i).z = z;
            zChanged_ = true;
        }
    }
}

void HairModel::restyle(Vec2 p, Style style) {
    for (int i = 0; i < size(); ++i) {
        if (!alive(i) || !underFinger(i, p)) continue;
        // Strands already in this style are left out, so they do not enter the changed list.
        if (strand(i).style != style) edit(i).style = style;
    }
}

std::vector<int> HairModel::colour(Vec2 p, tarnel::Color3B colour) {
    std::vector<int> hit;
    for (int i = 0; i < size(); ++i) {
        if (!alive(i) || !underFinger(i, p)) continue;
        // Strands that already have this colour are edited and returned too, so the result means
        // hit, not changed.
        edit(i).colour = colour;
        hit.push_back(i);
    }
    return hit;
}

// --- Cutting ----------------------------------------------------------------------------------

void HairModel::dropPiece(int i, float f, float lengthBefore, std::vector<Piece>& pieces) {
    const Strand& st = strand(i);
    // With s at 0.5, a strand of 0.5 cut at f = 0.6 drops a piece of 0.2.
    float length = lengthBefore - f * scales_.s;
    // A shave past the tip would give a piece of negative length (drawn upside down and longer
    // than the strand); what falls then is the strand as it was.
    if (length <= 0) length = lengthBefore;
    pieces.push_back({i, st.scaleX, length, st.colour, st.z});
}

// The old length is read before the edit. With maybe set the strand is still cut, but a coin
// decides whether a piece falls.
void HairModel::cutAt(int i, float newScaleY, float f, std::vector<Piece>& pieces, bool maybe) {
    const float before = strand(i).scaleY;
    if (!maybe || coin()) dropPiece(i, f, before, pieces);
    edit(i).scaleY = newScaleY;
}

void HairModel::scissors(Vec2 p, std::vector<Piece>& pieces) {
    for (int i = 0; i < size(); ++i) {
        const Strand& st = strand(i);
        if (!st.visible || !underFinger(i, p)) continue;
        const float f = cutLength(i, p);
        // A strand at or below cutFloor, or no longer than f, is left as it is; trimmer and razor
        // go on to shorten or hide such strands.
        if (st.scaleY > cutFloor() && st.scaleY > f) cutAt(i, f * scales_.s, f, pieces, true);
    }
}

void HairModel::trimmer(Vec2 p, std::vector<Piece>& pieces) {
    for (int i = 0; i < size(); ++i) {
        const Strand& st = strand(i);
        if (!st.visible || !underFinger(i, p)) continue;
        const float f = cutLength(i, p);
        if (st.scaleY > cutFloor() && st.scaleY > f) {
            cutAt(i, f * scales_.s, f, pieces, true);
            continue;
        }
        // st and stub are the same strand, so the length must be read before it is overwritten.
        const float before = st.scaleY;
        Strand& stub = edit(i);
        stub.scaleX = stubScale();
        stub.scaleY = stubScale();
        dropPiece(i, f, before, pieces);
    }
}

void HairModel::razor(Vec2 p, const Rect& wideProbe, std::vector<Piece>& pieces) {
    for (int i = 0; i < size(); ++i) {
        const Strand& st = strand(i);
        if (!st.visible) continue;
        // At 568 x 320 a full strand has width rx, 0.555, above s, 0.486, and must be under the
        // finger. A narrower one needs only its box to meet the wide probe.
        const bool ordinary = st.scaleX >= scales_.s;
        if (ordinary ? !underFinger(i, p) : !boundingBox(i).intersectsRect(wideProbe)) continue;
        const float f = cutLength(i, p);
        if (st.scaleY > cutFloor() && st.scaleY > f * scales_.ry) {
            cutAt(i, f * scales_.ry, f, pieces, true);
            continue;
        }
        // Hidden, not erased, so indices stay valid and oil can show the strand again while its
        // scaleY is below s.
        edit(i).visible = false;
        dropPiece(i, f, st.scaleY, pieces);
    }
}

}  // namespace salon_hair
