// The hair salon's strands and the rules of its tools, as plain data: no nodes, no scene.
//
// A strand is a picture hanging from its root (anchor (0.5, 0.04)), turned clockwise from up,
// scaled and tinted. The salon keeps one HairModel, calls one rule per processed move and then
// copies only the strands the rule changed onto their sprites (changed()).
//
//   salon_hair::HairModel model({rx, ry, s}, [] { return tarnel::Random::instance().next(); });
//   model.setPictureSize(tarnel::Size(28, 360));
//   model.addStrand(root, false, 2);
//   model.comb(p, dragStart);
//   for (int i : model.changed()) syncSprite(i);
//   model.clearChanged();
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tarnel/base/Color.h"
#include "tarnel/base/Geometry.h"

namespace salon_hair {

inline constexpr int kFrontCount = 164;
inline constexpr int kBackCount = 48;
inline constexpr int kStrandCount = kFrontCount + kBackCount;
inline constexpr tarnel::Vec2 kStrandAnchor{0.5f, 0.04f};
inline constexpr tarnel::Color3B kHairColour{250, 222, 130};

enum class Style : uint8_t { Straight = 1, Curly = 2, SoftCurly = 3 };

// "Straight_Hair_1.png" ... "Soft_Curl_Hair_2.png"; frame 1 or 2.
const char* picture(Style style, int frame);

struct Scales {
    float rx = 1, ry = 1, s = 1;
};

struct Strand {
    tarnel::Vec2 root;            // layer points
    bool back = false;            // behind the body
    float rotation = 0;           // degrees clockwise, 0 = up, 180 = hanging down
    float scaleX = 1;
    float scaleY = 1;
    Style style = Style::Straight;
    tarnel::Color3B colour = kHairColour;
    bool visible = true;
    float prevRotation = 0;       // as stored by the last setPreviousRotation()
    float combAngle = 0;          // the last drag angle of comb or towel
    int z = 2;
};

// A cut-off piece to drop: what it looks like when it leaves the strand.
struct Piece {
    int strand = 0;
    float scaleX = 0;
    float scaleY = 0;
    tarnel::Color3B colour;
    int z = 0;
};

// A strand the shower turned down, and whether it gets a water drop.
struct Rinsed {
    int strand = 0;
    bool drop = false;
};

class HairModel {
public:
    using Draw = std::function<uint32_t()>;

    HairModel(Scales scales, Draw draw);

    // Every style's picture is this size (the content size of "Straight_Hair_1.png").
    void setPictureSize(tarnel::Size size);
    tarnel::Size pictureSize() const { return picture_; }
    // Front strands first, in order, then back ones; returns the index.
    int addStrand(tarnel::Vec2 root, bool back, int z);
    void clear();

    int size() const { return static_cast<int>(strands_.size()); }
    const Strand& strand(int i) const { return strands_[static_cast<size_t>(i)]; }
    // Direct edits (default hair, tests); the strand counts as changed.
    Strand& edit(int i);
    const Scales& scales() const { return scales_; }

    // --- The terms every tool uses
    // Visible and wider than 0.05 s: stubs and hidden strands are not.
    bool alive(int i) const;
    // `p` inside the strand's picture rectangle, in the strand's own space (visible or not).
    bool underFinger(int i, tarnel::Vec2 p) const;
    // The strand's box in the layer, as a sprite's boundingBox().
    tarnel::Rect boundingBox(int i) const;

    // --- Washing and oil
    // The first front strand under the finger with `p` below `top`; -1 for none.
    int shampooTarget(tarnel::Vec2 p, float top) const;
    // The first alive front strand and the first alive back strand whose boxes meet `probe`
    // and that do not hang straight down are turned to 180; a third of them get a drop.
    std::vector<Rinsed> shower(const tarnel::Rect& probe);
    // The comb's rule on every alive strand under the finger (the towel uses it too).
    void comb(tarnel::Vec2 p, tarnel::Vec2 dragStart);
    // Regrows every strand at the finger (or whose root is in `probe`) by 0.1 s, up to s.
    void oil(tarnel::Vec2 p, const tarnel::Rect& probe);
    void setPreviousRotation();

    // --- Styling and colour
    // Alive front strands point away from `p` and take z = 768 - distance; back ones turn too.
    void blow(tarnel::Vec2 p);
    void restyle(tarnel::Vec2 p, Style style);
    // Tints every alive strand under the finger; returns them, in order (one puff each).
    std::vector<int> colour(tarnel::Vec2 p, tarnel::Color3B colour);

    // --- Cutting (pieces to drop are appended to `pieces`)
    void scissors(tarnel::Vec2 p, std::vector<Piece>& pieces);
    void trimmer(tarnel::Vec2 p, std::vector<Piece>& pieces);
    // `wideProbe`: the probe's box at three times its size, round the finger.
    void razor(tarnel::Vec2 p, const tarnel::Rect& wideProbe, std::vector<Piece>& pieces);
    // The finger's length along a strand in picture heights: floor(distance) / height.
    float cutLength(int i, tarnel::Vec2 p) const;
    float cutFloor() const { return 0.2f * scales_.ry; }
    float stubScale() const { return 0.04f * scales_.s; }

    // --- Change tracking
    // Strands changed since the last clearChanged(), each once, in the order first changed.
    const std::vector<int>& changed() const { return changed_; }
    // Whether some strand's z changed since then.
    bool zChanged() const { return zChanged_; }
    void clearChanged();

private:
    // The strand's node-to-layer transform and what a finger must be within to touch it.
    struct Shape {
        tarnel::AffineTransform toLayer;
        tarnel::AffineTransform toStrand;
        float reach = 0;
        bool invertible = false;
        bool fresh = false;
    };
    const Shape& shape(int i) const;
    void touch(int i);
    void cutAt(int i, float newScaleY, float f, std::vector<Piece>& pieces, bool maybe);
    void dropPiece(int i, float f, float lengthBefore, std::vector<Piece>& pieces);
    bool coin() { return (draw_() & 1u) != 0; }

    Scales scales_;
    Draw draw_;
    tarnel::Size picture_{1, 1};
    std::vector<Strand> strands_;
    mutable std::vector<Shape> shapes_;
    std::vector<uint8_t> changedFlag_;
    std::vector<int> changed_;
    bool zChanged_ = false;
};

}  // namespace salon_hair
