// The make-up styling stage: the princess in pieces (body, eyeballs, brows, lashes, shadow, lips,
// blush, hair), the thumbnails that show each style, the category buttons, the catalogue strip
// and its paging buttons.
//
// The pieces are drawn from one face model in the character layer's design space; the layer is
// squeezed to 0.85 wide about the centre, which the FaceMap of a piece takes into account, so
// pieces of one kind share a canvas and line up whatever picture a sprite swaps to. Each
// thumbnail draws the same model close up, with the style its number puts on (StyleLooks.h).
#include <algorithm>
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"
#include "StyleLookArt.h"
#include "StyleLooks.h"

namespace assetgen {
namespace {

// Both pieceMap and closeUp multiply their x scale by this, so a thumbnail has the same
// proportions as the squeezed layer. Changing it in one place alone would make the faces on the
// cards wider or narrower than the princess.
constexpr double kSqueeze = 0.85;

// Layer design points (1024 x 768, y up) to cairo units.
struct FaceMap {
    // The origin (ox, oy) is where design point (0, 0) lands, and sx, sy are cairo units per
    // design unit. Both scales are positive; the upward y axis is turned over in at() alone.
    double ox = 0, oy = 0, sx = 1, sy = 1;
    // Subtracting y turns the design's upward axis into cairo's downward one. Lengths from w() and
    // h() carry no flip, so once a point is mapped, adding m.h(10) to its y moves it 10 design
    // units down the picture and subtracting moves it up.
    Point at(double x, double y) const { return {ox + x * sx, oy - y * sy}; }
    double w(double designX) const { return designX * sx; }
    double h(double designY) const { return designY * sy; }
};

// A piece placed in the character layer: shown squeezed about x 512.
FaceMap pieceMap(const Frame& f) {
    // Squeezing about x 512 gives 512 + (x - 512) * 0.85, which is 76.8 + 0.85x. The 76.8 goes
    // into the origin here and the 0.85 into the scale below, so x 512 stays put while the left
    // eye at 424 is drawn at 437.2.
    const Point origin = f.design(512 * (1 - kSqueeze), 0);
    return {origin.x, origin.y, kSqueeze * kRx, kRy};
}

// The layer box [x0, x1] x [y0, y1] fitted into the frame, as it is seen on screen.
FaceMap closeUp(const Frame& f, double x0, double y0, double x1, double y1, double fill = 0.9) {
    const double baseX = kSqueeze * kRx, baseY = kRy;
    // The tighter of the two directions sets one factor for both, so the box fits whole and the
    // face is not stretched. A fill below 1 leaves a margin. The box must have x1 > x0 and y1 >
    // y0, as its sides are divisors.
    const double k = std::min(f.w * fill / ((x1 - x0) * baseX), f.h * fill / ((y1 - y0) * baseY));
    FaceMap m{0, 0, k * baseX, k * baseY};
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    // These offsets put the middle of the box at the middle of the frame. The y line adds where
    // the x line subtracts because at() takes y * sy away from oy.
    m.ox = f.w / 2 - cx * m.sx;
    m.oy = f.h / 2 + cy * m.sy;
    return m;
}

// --- The face model (character layer design units) ---------------------------------------------
constexpr double kFaceX = 512, kFaceY = 428, kFaceHW = 185, kFaceHH = 200;
// Left and right are as seen in the picture, left being the smaller x. The pair is not quite even
// about the face centre (88 units one way, 89 the other), so one eye's place can't be had by
// mirroring the other's.
constexpr double kEyeY = 460, kEyeLeftX = 424, kEyeRightX = 601;
// The shared eye-white pictures' almond, in their canvas pixels (= layer design units here).
constexpr double kEyeHW = 32, kEyeHH = 33.3;
// The iris sits 4 units above and 1 unit to the right of the opening's centre in both eyes. The
// sideways shift is not mirrored, so both eyes look the same way.
constexpr double kBallDY = 4, kBallDX = 1;
constexpr double kBrowY = 522;
constexpr double kMouthX = 518, kMouthY = 301;
// The cheeks are measured from the mouth's x and not the face's: 518 - 118 = 400 and 518 + 118 =
// 636.
constexpr double kCheekY = 353, kCheekDX = 118;
constexpr double kNoseY = 372;
// The head is larger than the face oval so that hair has depth over the skin: its top is at 462 +
// 232 = 694, while the face ends at 428 + 200 = 628.
constexpr double kHeadY = 462, kHeadHW = 205, kHeadHH = 232;
constexpr double kFringeY = 578;

double eyeX(bool left) { return left ? kEyeLeftX : kEyeRightX; }

// Adds the almond to the path and leaves painting, clipping or clearing to the caller. The grow
// amount is in design units for each half size: drawShadow uses 1 to stay just outside the eye,
// drawBody uses -1.5 for an opening of 30.5 by 31.8.
void eyeOpening(cairo_t* cr, const FaceMap& m, bool left, double grow = 0) {
    almond(cr, m.at(eyeX(left), kEyeY), m.w(kEyeHW + grow), m.h(kEyeHH + grow));
}

void faceOval(cairo_t* cr, const FaceMap& m) {
    const Point c = m.at(kFaceX, kFaceY);
    ellipse(cr, c.x, c.y, m.w(kFaceHW), m.h(kFaceHH));
}

// A whole eye as a close-up shows it: white, iris, the default lash line.
void drawEye(cairo_t* cr, const FaceMap& m, bool left, Rgba iris) {
    // The white goes down first, then the opening is laid as a path again to clip the iris, so no
    // iris can spill onto the skin. Lashes are a separate step: a caller that wants them calls
    // drawLashes afterwards, which puts them on top of the white.
    eyeOpening(cr, m, left);
    fillSoft(cr, palette::white, std::max(0.8, m.w(2)));
    cairo_save(cr);
    eyeOpening(cr, m, left);
    cairo_clip(cr);
    drawIris(cr, m.at(eyeX(left) + kBallDX, kEyeY + kBallDY), m.w(20), m.h(23), iris);
    cairo_restore(cr);
}

// Draws the lid line from corner to corner, then the flicks at the outer corner. The eye is drawn
// elsewhere, so the same code serves the lash piece, which has no eye on its canvas, and the
// thumbnails.
void drawLashes(cairo_t* cr, const FaceMap& m, const LashStyle& style, bool left) {
    const Point c = m.at(eyeX(left), kEyeY);
    const double hw = m.w(kEyeHW), hh = m.h(kEyeHH);
    const double line = std::max(0.8, m.w(4.5) * style.weight);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - hw - m.w(2), c.y + m.h(1));
    // A cubic curve with level ends rises to three quarters of its control height, so 1.32 half
    // heights bring the line to about 0.99, right along the top of the eye opening. Lowering the
    // 1.32 would drop the line into the white.
    cairo_curve_to(cr, c.x - hw * 0.6, c.y - hh * 1.32, c.x + hw * 0.6, c.y - hh * 1.32, c.x + hw + m.w(2), c.y + m.h(1));
    strokeOnly(cr, style.colour, line);
    const double out = left ? -1 : 1;
    for (int i = 0; i < style.count; ++i) {
        // A single flick goes to the outer corner, which also avoids dividing by zero. With three,
        // t is 0, 0.5 and 1, u is 0.15, 0.575 and 1, and the lengths before the style's factor are
        // 6, 8.5 and 11 design units.
        const double t = style.count == 1 ? 1 : static_cast<double>(i) / (style.count - 1);
        // Along the outer half of the lid, longer towards the corner.
        const double u = 0.15 + 0.85 * t;
        const double x = c.x + out * hw * u;
        // The root lies on an ellipse through the lid, so at u = 1 the flick starts level with the
        // eye's centre, less the 2 unit lift. The max keeps a u that rounds to slightly over 1
        // from giving the square root of a negative number.
        const double y = c.y - hh * 1.0 * std::sqrt(std::max(0.0, 1 - u * u)) - m.h(2);
        const double len = m.h(10) * style.length * (0.6 + 0.5 * t);
        cairo_move_to(cr, x, y);
        cairo_curve_to(cr, x + out * len * 0.2, y - len * 0.6, x + out * len * 0.6, y - len * 0.9, x + out * len * 0.9,
                       y - len);
        strokeOnly(cr, style.colour, line * 0.7);
    }
}

// Successive clips shape the shadow and a gradient fills what is left. The clips and the fill rule
// last until the restore at the end, so anything drawn in between is held to the same area.
void drawShadow(cairo_t* cr, const FaceMap& m, Rgba colour, bool left) {
    const Point c = m.at(eyeX(left), kEyeY);
    cairo_save(cr);
    // Over the upper lid, up towards the brow, never over the eye itself.
    cairo_rectangle(cr, c.x - m.w(kEyeHW + 30), c.y - m.h(kEyeHH + 40), m.w(2 * kEyeHW + 60), m.h(kEyeHH + 40) + m.h(4));
    cairo_clip(cr);
    // The ellipse and the eye opening form one path under the even-odd rule, so the opening counts
    // as a hole. This works because the ellipse encloses the opening; a part of the opening
    // sticking out of it would be painted instead of spared.
    ellipse(cr, c.x + (left ? -1 : 1) * m.w(4), c.y - m.h(10), m.w(kEyeHW + 14), m.h(kEyeHH + 16));
    eyeOpening(cr, m, left, 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    // The gradient starts 61.3 units above the eye's centre and the ellipse reaches 59.3, so the
    // colour is nearly clear at the upper edge and no hard rim shows. It is strongest next to the
    // lid.
    cairo_pattern_t* glow = cairo_pattern_create_linear(c.x, c.y - m.h(kEyeHH + 28), c.x, c.y);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, 0.0);
    cairo_pattern_add_color_stop_rgba(glow, 0.55, colour.r, colour.g, colour.b, 0.75);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0.95);
    cairo_set_source(cr, glow);
    cairo_paint(cr);
    cairo_pattern_destroy(glow);
    // A little shimmer.
    for (int i = 0; i < 3; ++i) {
        // The outer two sit 30 units up and the middle one 38, following the curve of the lid.
        // They are drawn before the restore, so any part that would reach the eye is cut off.
        sparkle(cr, c.x + m.w(-14 + 14 * i), c.y - m.h(30 + (i % 2) * 8), m.w(3.5), withAlpha(palette::white, 0.8));
    }
    cairo_restore(cr);
}

// The out sign mirrors the brow: -1 sends it towards smaller x for the left eye, +1 towards larger
// x for the right. All offsets along x must go through it, or the two brows would stop matching.
void drawBrow(cairo_t* cr, const FaceMap& m, const BrowStyle& style, bool left) {
    const double x = eyeX(left) + (left ? -4 : 4);
    const double out = left ? -1 : 1;
    const Point inner = m.at(x - out * 40, kBrowY - 6);
    const Point outer = m.at(x + out * 44, kBrowY - 14);
    // This point pulls the curve and is not on it. With arch 1 it stands 12 above the brow line,
    // while the ends are 6 and 14 below, so the middle of the stroke passes about 6.5 above, near
    // y 528.5.
    const Point top = m.at(x + out * 8, kBrowY + 12 * style.arch);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, inner.x, inner.y);
    cairo_curve_to(cr, inner.x + (top.x - inner.x) * 0.5, top.y, top.x, top.y, outer.x, outer.y);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    strokeOnly(cr, style.colour, m.h(9) * style.thickness);
    // The line cap is part of the cairo state and there is no save around this function, so it is
    // put back by hand. Otherwise later strokes on the same context would get round ends.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// The outline runs from the left corner over the two humps of the upper lip to the right corner
// and back along the lower lip. The line between the lips and the highlight come after the fill,
// as they would be hidden under it.
void drawLips(cairo_t* cr, const FaceMap& m, Rgba c) {
    const Point o = m.at(kMouthX, kMouthY);
    const double hw = m.w(48), hh = m.h(20);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, o.x - hw, o.y);
    cairo_curve_to(cr, o.x - hw * 0.6, o.y - hh, o.x - hw * 0.2, o.y - hh * 1.1, o.x, o.y - hh * 0.55);
    cairo_curve_to(cr, o.x + hw * 0.2, o.y - hh * 1.1, o.x + hw * 0.6, o.y - hh, o.x + hw, o.y);
    // Controls at 1.4 half heights bring the lower lip down to 1.05 of them, about 21 design units
    // under the corners. The upper lip dips in the middle to 0.55, which makes the bow.
    cairo_curve_to(cr, o.x + hw * 0.6, o.y + hh * 1.4, o.x - hw * 0.6, o.y + hh * 1.4, o.x - hw, o.y);
    cairo_close_path(cr);
    fillSoft(cr, c, std::max(0.6, m.w(2)));
    cairo_move_to(cr, o.x - hw * 0.85, o.y + m.h(0.5));
    cairo_curve_to(cr, o.x - hw * 0.3, o.y + hh * 0.3, o.x + hw * 0.3, o.y + hh * 0.3, o.x + hw * 0.85, o.y + m.h(0.5));
    strokeOnly(cr, darker(c, 0.65), std::max(0.5, m.w(2)));
    ellipse(cr, o.x - hw * 0.32, o.y + hh * 0.55, hw * 0.16, hh * 0.16);
    fillOnly(cr, withAlpha(palette::white, 0.65));
}

void drawBlush(cairo_t* cr, const FaceMap& m, Rgba c, BlushShape shape) {
    for (int side = -1; side <= 1; side += 2) {
        const Point p = m.at(kMouthX + side * kCheekDX, kCheekY);
        // The lengths of one design unit are handed over, not a finished size, so a shape keeps
        // its proportions to the face both on the squeezed piece and in a close-up.
        blushPath(cr, p, m.w(1), m.h(1), shape);
        fillOnly(cr, withAlpha(c, 0.7));
        // The glint is up and to the left on both cheeks rather than mirrored, so the light seems
        // to come from one side, as it does on the lips.
        ellipse(cr, p.x - m.w(10), p.y - m.h(8), m.w(8), m.h(5));
        fillOnly(cr, withAlpha(palette::white, 0.45));
    }
}

// --- Hair --------------------------------------------------------------------------------------

void hairFill(cairo_t* cr, const FaceMap& m, Rgba c) { fillSoft(cr, c, std::max(0.8, m.w(4))); }

// Each strand starts in the middle of one of five equal bands and its foot is moved by -12 to 12
// units, so the strands fan out. Between 362 and 662 they start at 392, 452, 512, 572 and 632 and
// end at 380, 446, 512, 578 and 644. The top and bottom are design heights, so top is the larger
// number.
void hairStrands(cairo_t* cr, const FaceMap& m, Rgba c, double x0, double x1, double top, double bottom) {
    for (int i = 0; i < 5; ++i) {
        const double x = x0 + (x1 - x0) * (i + 0.5) / 5;
        const Point a = m.at(x, top), b = m.at(x + (i - 2) * 6, bottom);
        cairo_move_to(cr, a.x, a.y);
        cairo_curve_to(cr, a.x, a.y + (b.y - a.y) * 0.4, b.x, b.y - (b.y - a.y) * 0.4, b.x, b.y);
        strokeOnly(cr, withAlpha(darker(c, 0.75), 0.55), std::max(0.5, m.w(3)));
    }
}

// Long hair behind the head and shoulders down to `bottom`; wavy or curly edges by the cut.
void drawBackHair(cairo_t* cr, const FaceMap& m, const HairStyle& style) {
    // Braided hair stops higher behind the body, at 260, because drawFrontHair adds the braid that
    // falls lower in front. Curly hair is also made wider on the next line, to carry the row of
    // curls down its sides.
    const double bottom = style.cut == HairCut::Long ? 120 : style.cut == HairCut::Braid ? 260 : 150;
    const double half = style.cut == HairCut::Curly ? 285 : 255;
    const Point top = m.at(kFaceX, kHeadY + kHeadHH);
    cairo_new_sub_path(cr);
    const Point l = m.at(kFaceX - half, bottom), r = m.at(kFaceX + half, bottom);
    cairo_move_to(cr, l.x, l.y);
    const Point lc = m.at(kFaceX - half * 1.02, kHeadY + 60), rc = m.at(kFaceX + half * 1.02, kHeadY + 60);
    const Point ls = m.at(kFaceX - kHeadHW * 1.05, kHeadY + kHeadHH * 0.75);
    const Point rs = m.at(kFaceX + kHeadHW * 1.05, kHeadY + kHeadHH * 0.75);
    cairo_curve_to(cr, lc.x, lc.y, ls.x, ls.y, top.x - m.w(60), top.y);
    cairo_curve_to(cr, top.x - m.w(20), top.y - m.h(8), top.x + m.w(20), top.y - m.h(8), top.x + m.w(60), top.y);
    cairo_curve_to(cr, rs.x, rs.y, rc.x, rc.y, r.x, r.y);
    if (style.cut == HairCut::Wavy || style.cut == HairCut::Curly) {
        const int waves = style.cut == HairCut::Curly ? 7 : 5;
        // The outline has reached the lower right corner, so the scallops run from right to left
        // and the last ends at the starting corner. Five waves on a half width of 255 are 102
        // units each, ending at x 665, 563, 461, 359 and 257.
        for (int i = waves; i > 0; --i) {
            const double x = kFaceX - half + 2 * half * (i - 0.5) / waves;
            const Point p = m.at(x, bottom - 24), q = m.at(kFaceX - half + 2 * half * (i - 1) / waves, bottom);
            // The first control point lies to the right of the second because the path is
            // travelling left. Set 40 units under the hem, they make each scallop hang about 30
            // units below it.
            cairo_curve_to(cr, p.x + m.w(20), m.at(x, bottom - 40).y, p.x - m.w(20), m.at(x, bottom - 40).y, q.x, q.y);
        }
    } else {
        cairo_curve_to(cr, r.x - m.w(60), r.y + m.h(20), l.x + m.w(60), l.y + m.h(20), l.x, l.y);
    }
    cairo_close_path(cr);
    hairFill(cr, m, style.colour);
    hairStrands(cr, m, style.colour, kFaceX - half * 0.9, kFaceX + half * 0.9, kHeadY + 120, bottom + 30);
    if (style.cut == HairCut::Curly) {
        for (int i = 0; i < 8; ++i) {
            // With the hem at 150 the eight pairs of curls run from y 190 to 505. They are centred
            // 20 units inside the edge with a half width of 26, so they stick out and break up the
            // straight side.
            const double y = bottom + 40 + i * 45;
            for (int side = -1; side <= 1; side += 2) {
                const Point p = m.at(kFaceX + side * (half - 20), y);
                ellipse(cr, p.x, p.y, m.w(26), m.h(24));
                hairFill(cr, m, lighter(style.colour, 0.08));
            }
        }
    }
}

// A braid falling over the right shoulder (front piece of braided styles).
void drawBraid(cairo_t* cr, const FaceMap& m, Rgba c, double x, double top, double bottom) {
    // Each knot is 44 units tall and they are set 34 apart, so neighbours overlap by 10 and the
    // braid has no gaps. From 420 to 150 that gives eight knots, the last at 182. A lower knot
    // lies over the one above, and the sine sways them by up to 6 units.
    for (double y = top; y > bottom; y -= 34) {
        const Point p = m.at(x + std::sin(y * 0.05) * 6, y);
        ellipse(cr, p.x, p.y, m.w(26), m.h(22));
        hairFill(cr, m, c);
    }
}

// The cap over the head with a fringe; the face window below the fringe stays clear.
void capPath(cairo_t* cr, const FaceMap& m, double sideBottom, double sideHalf) {
    // Builds the path alone: up the left side, over the crown, down the right and straight back
    // across. It still covers the face, so clearFaceWindow has to run after the fill to open it.
    const Point top = m.at(kFaceX, kHeadY + kHeadHH);
    const Point l = m.at(kFaceX - sideHalf, sideBottom), r = m.at(kFaceX + sideHalf, sideBottom);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, l.x, l.y);
    const Point lc = m.at(kFaceX - kHeadHW * 1.12, kHeadY + kHeadHH * 0.9);
    const Point rc = m.at(kFaceX + kHeadHW * 1.12, kHeadY + kHeadHH * 0.9);
    cairo_curve_to(cr, m.at(kFaceX - sideHalf * 1.05, kHeadY).x, m.at(0, kHeadY).y, lc.x, lc.y, top.x, top.y);
    cairo_curve_to(cr, rc.x, rc.y, m.at(kFaceX + sideHalf * 1.05, kHeadY).x, m.at(0, kHeadY).y, r.x, r.y);
    // The inner part of the lower edge is 20 units higher than the side tips, which leaves the
    // hair pointed beside the cheeks. These corners are at 0.9 of the face's half width, inside
    // the outline.
    const Point ri = m.at(kFaceX + kFaceHW * 0.9, sideBottom + 20), li = m.at(kFaceX - kFaceHW * 0.9, sideBottom + 20);
    cairo_line_to(cr, ri.x, ri.y);
    cairo_line_to(cr, li.x, li.y);
    cairo_close_path(cr);
}

// Erases to full transparency whatever the current surface or group holds inside the window, not
// just hair. A caller with a face already drawn must therefore put the hair in a group of its own,
// as stylingThumb does.
void clearFaceWindow(cairo_t* cr, const FaceMap& m, double fringe, bool sweep) {
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    const Point c = m.at(kFaceX, kFaceY);
    // The clip is a little smaller than the face oval, so a thin rim of hair stays over the edge
    // of the face and no gap opens between them.
    ellipse(cr, c.x, c.y, m.w(kFaceHW * 0.97), m.h(kFaceHH * 0.99));
    cairo_clip(cr);
    // Below the fringe line; a swept fringe dips to one side.
    const Point a = m.at(kFaceX - kFaceHW * 1.2, fringe - (sweep ? 40 : 0));
    const Point b = m.at(kFaceX + kFaceHW * 1.2, fringe + (sweep ? 30 : 0));
    const Point bottom = m.at(0, kFaceY - kFaceHH * 1.2);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, a.x, a.y);
    for (int i = 1; i <= 6; ++i) {
        const double t = i / 6.0;
        const Point p = m.at(kFaceX - kFaceHW * 1.2 + 2.4 * kFaceHW * t, fringe + (sweep ? -40 + 70 * t : 0));
        // Each of the six locks is 74 units wide. Both control points are 28 below the fringe
        // line, so a lock's tip hangs 21 below it: for a straight fringe at 578 that is y 557,
        // well over the eyes.
        const Point dip = m.at(kFaceX - kFaceHW * 1.2 + 2.4 * kFaceHW * (t - 1 / 12.0), fringe - 28 + (sweep ? -40 + 70 * t : 0));
        cairo_curve_to(cr, dip.x, dip.y, dip.x, dip.y, p.x, p.y);
    }
    // The window is closed at y 188, under the chin at 228, so its lower limit comes from the oval
    // clip and not from this line.
    cairo_line_to(cr, b.x, bottom.y);
    cairo_line_to(cr, a.x, bottom.y);
    cairo_close_path(cr);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Drawn last in drawFrontHair so that it lies on top of the hair and the shine. The places are
// fixed to the head and not to the cut, so a trim lands in the same spot on any style.
void drawTrim(cairo_t* cr, const FaceMap& m, HairTrim trim) {
    const TrimColours colours = trimColours(trim);
    const Point crown = m.at(kFaceX, kHeadY + kHeadHH - 20);
    switch (trim) {
        case HairTrim::None: break;
        case HairTrim::Tiara: {
            // The base is 20 units inside the top of the head, at y 674, so the tiara looks set
            // into the hair. Its middle point rises 55 units to 729.
            const double w = m.w(70), h = m.h(55);
            polygon(cr, {crown.x - w, crown.y, crown.x - w * 0.7, crown.y - h * 0.8, crown.x - w * 0.35, crown.y - h * 0.35,
                         crown.x, crown.y - h, crown.x + w * 0.35, crown.y - h * 0.35, crown.x + w * 0.7,
                         crown.y - h * 0.8, crown.x + w, crown.y});
            fillSoft(cr, colours.main, std::max(0.6, m.w(3)));
            ellipse(cr, crown.x, crown.y - h * 0.45, m.w(10), m.h(10));
            fillOnly(cr, colours.accent);
            break;
        }
        case HairTrim::Bow: {
            const Point p = m.at(kFaceX + 150, kHeadY + kHeadHH - 60);
            polygon(cr, {p.x, p.y, p.x - m.w(45), p.y - m.h(28), p.x - m.w(45), p.y + m.h(28)});
            fillSoft(cr, colours.main, std::max(0.6, m.w(3)));
            polygon(cr, {p.x, p.y, p.x + m.w(45), p.y - m.h(28), p.x + m.w(45), p.y + m.h(28)});
            fillSoft(cr, colours.main, std::max(0.6, m.w(3)));
            ellipse(cr, p.x, p.y, m.w(11), m.h(11));
            fillOnly(cr, colours.accent);
            break;
        }
        case HairTrim::Flower: {
            const Point p = m.at(kFaceX - 150, kHeadY + kHeadHH - 70);
            for (int i = 0; i < 5; ++i) {
                // Five petals at steps of 72 degrees, the first pointing right. The centre is
                // painted after them to cover the place where they meet.
                const double a = i * 2 * M_PI / 5;
                ellipse(cr, p.x + std::cos(a) * m.w(16), p.y + std::sin(a) * m.h(16), m.w(13), m.h(13));
                fillSoft(cr, colours.main, std::max(0.5, m.w(2)));
            }
            ellipse(cr, p.x, p.y, m.w(9), m.h(9));
            fillOnly(cr, colours.accent);
            break;
        }
        case HairTrim::Band: {
            cairo_new_sub_path(cr);
            const Point l = m.at(kFaceX - kHeadHW * 0.95, kHeadY + kHeadHH * 0.55);
            const Point r = m.at(kFaceX + kHeadHW * 0.95, kHeadY + kHeadHH * 0.55);
            const Point t = m.at(kFaceX, kHeadY + kHeadHH * 1.05);
            cairo_move_to(cr, l.x, l.y);
            // The controls are 1.05 head heights up, but the curve reaches three quarters of the
            // way from its ends at 589.6 to them, cresting at about 676.6, just inside the top of
            // the head.
            cairo_curve_to(cr, l.x, t.y, r.x, t.y, r.x, r.y);
            strokeOnly(cr, colours.main, m.h(14));
            break;
        }
    }
}

// The part of a style in front of the body: the cap and fringe and whatever falls beside the face.
void drawFrontHair(cairo_t* cr, const FaceMap& m, const HairStyle& style, bool whole) {
    // The whole flag means there is no back piece. The sides then hang lower for a bob (290
    // instead of 380) and for curls (300 instead of 360), as nothing behind the body carries on
    // the hair.
    const Rgba c = style.colour;
    double sideBottom = 380, sideHalf = kHeadHW * 1.08;
    switch (style.cut) {
        case HairCut::Bob: sideBottom = whole ? 290 : 380; sideHalf = kHeadHW * 1.18; break;
        case HairCut::Pixie: sideBottom = 470; sideHalf = kHeadHW * 1.04; break;
        case HairCut::Curly: sideBottom = whole ? 300 : 360; sideHalf = kHeadHW * 1.2; break;
        default: break;
    }
    // Extras behind the cap.
    if (whole) {
        // Buns, ponytail and pigtails are drawn in this branch alone, and drawBackHair has no
        // shapes for them, so those cuts need whole to be true to show. They come before the cap,
        // which covers the place where they join the head.
        if (style.cut == HairCut::Buns) {
            for (int side = -1; side <= 1; side += 2) {
                const Point p = m.at(kFaceX + side * 150, kHeadY + kHeadHH - 10);
                ellipse(cr, p.x, p.y, m.w(70), m.h(62));
                hairFill(cr, m, c);
            }
        } else if (style.cut == HairCut::Ponytail) {
            const Point a = m.at(kFaceX + 170, kHeadY + 120), b = m.at(kFaceX + 300, kHeadY - 180);
            cairo_new_sub_path(cr);
            cairo_move_to(cr, a.x, a.y - m.h(40));
            cairo_curve_to(cr, b.x + m.w(80), a.y, b.x + m.w(40), b.y, b.x, b.y + m.h(30));
            cairo_curve_to(cr, b.x - m.w(30), b.y, a.x + m.w(40), a.y + m.h(60), a.x, a.y + m.h(40));
            cairo_close_path(cr);
            hairFill(cr, m, c);
        } else if (style.cut == HairCut::Pigtails) {
            for (int side = -1; side <= 1; side += 2) {
                const Point a = m.at(kFaceX + side * 200, kHeadY + 60), b = m.at(kFaceX + side * 270, kHeadY - 220);
                cairo_new_sub_path(cr);
                cairo_move_to(cr, a.x, a.y);
                cairo_curve_to(cr, a.x + side * m.w(120), a.y + m.h(40), b.x + side * m.w(40), b.y, b.x, b.y);
                cairo_curve_to(cr, b.x - side * m.w(50), b.y, a.x - side * m.w(10), a.y + m.h(80), a.x, a.y);
                cairo_close_path(cr);
                hairFill(cr, m, c);
                const Point tie = m.at(kFaceX + side * 205, kHeadY + 40);
                ellipse(cr, tie.x, tie.y, m.w(16), m.h(14));
                fillOnly(cr, kHairTieColour);
            }
        }
    }
    capPath(cr, m, sideBottom, sideHalf);
    hairFill(cr, m, c);
    if (style.cut == HairCut::Curly) {
        for (int i = 0; i < 11; ++i) {
            // Eleven curls follow the top of the head from 9 to 171 degrees in steps of 16.2, left
            // to right because the cosine is subtracted. They come before the window is cleared,
            // so whatever hangs into the face is cut away with the cap.
            const double a = M_PI * (0.05 + 0.9 * i / 10.0);
            const Point p = m.at(kFaceX - std::cos(a) * kHeadHW * 1.05, kHeadY + std::sin(a) * kHeadHH * 0.98);
            ellipse(cr, p.x, p.y, m.w(34), m.h(32));
            hairFill(cr, m, lighter(c, 0.06));
        }
    }
    hairStrands(cr, m, c, kFaceX - 150, kFaceX + 150, kHeadY + kHeadHH - 10, kFringeY + 30);
    // The order matters here: cap, curls and strands must be down before the clearing, and the
    // braid, shine and trim must follow it. The braid's inner edge is near x 661 and the window
    // reaches 691, so a braid drawn earlier would lose a strip.
    clearFaceWindow(cr, m, kFringeY, style.cut == HairCut::Wavy || style.cut == HairCut::Pixie);
    if (style.cut == HairCut::Braid) drawBraid(cr, m, c, kFaceX + 175, 420, 150);
    // Shine.
    const Point shine = m.at(kFaceX - 70, kHeadY + kHeadHH - 45);
    ellipse(cr, shine.x, shine.y, m.w(40), m.h(12));
    fillOnly(cr, withAlpha(palette::white, 0.35));
    drawTrim(cr, m, style.trim);
}

// --- The princess's body ------------------------------------------------------------------------

void drawBody(cairo_t* cr, const FaceMap& m, bool eyeHoles) {
    // Shoulders in a lilac top with a white collar, and the neck.
    const Point neck = m.at(kFaceX, kFaceY - kFaceHH + 30);
    const double shoulderY = 170;
    cairo_new_sub_path(cr);
    // The top runs to 200 units below the layer's own bottom, so the figure has no lower edge
    // within the layer.
    const Point bl = m.at(kFaceX - 320, -200), br = m.at(kFaceX + 320, -200);
    const Point sl = m.at(kFaceX - 300, shoulderY - 70), sr = m.at(kFaceX + 300, shoulderY - 70);
    const Point tl = m.at(kFaceX - 80, shoulderY + 10), tr = m.at(kFaceX + 80, shoulderY + 10);
    cairo_move_to(cr, bl.x, bl.y);
    cairo_line_to(cr, sl.x, sl.y);
    cairo_curve_to(cr, sl.x, m.at(0, shoulderY).y, tl.x - m.w(60), tl.y, tl.x, tl.y);
    cairo_line_to(cr, tr.x, tr.y);
    cairo_curve_to(cr, tr.x + m.w(60), tr.y, sr.x, m.at(0, shoulderY).y, sr.x, sr.y);
    cairo_line_to(cr, br.x, br.y);
    cairo_close_path(cr);
    fillSoft(cr, palette::lilac, std::max(0.8, m.w(4)));
    // The neck starts 30 units above the chin and goes 110 down, to y 148. The face is painted
    // later and hides the upper end, while the collar is drawn over the lower one.
    roundedRect(cr, neck.x - m.w(50), neck.y, m.w(100), m.h(110), m.w(30));
    fillSoft(cr, palette::skin, std::max(0.6, m.w(2)));
    // Collar.
    const Point cl = m.at(kFaceX - 95, shoulderY + 5), cm = m.at(kFaceX, shoulderY - 70), cr2 = m.at(kFaceX + 95, shoulderY + 5);
    cairo_move_to(cr, cl.x, cl.y);
    cairo_curve_to(cr, cl.x + m.w(20), cm.y, cr2.x - m.w(20), cm.y, cr2.x, cr2.y);
    strokeOnly(cr, palette::white, m.h(16));
    for (int i = -1; i <= 1; ++i) {
        const Point g = m.at(kFaceX + i * 40, shoulderY - 60 - std::abs(i) * 8);
        ellipse(cr, g.x, g.y, m.w(9), m.h(9));
        fillOnly(cr, palette::gold);
    }
    // Ears, then the face.
    for (int side = -1; side <= 1; side += 2) {
        // The ears are centred almost on the edge of the face, so the face oval painted after them
        // covers their inner halves.
        const Point e = m.at(kFaceX + side * kFaceHW * 0.98, kFaceY + 10);
        ellipse(cr, e.x, e.y, m.w(26), m.h(38));
        fillSoft(cr, palette::skin, std::max(0.6, m.w(2)));
    }
    faceOval(cr, m);
    fillSoft(cr, palette::skin, std::max(0.8, m.w(3)));
    if (eyeHoles) {
        // The eye whites and eyeballs lie under the body: the face has openings there.
        cairo_save(cr);
        // Clearing leaves the surface transparent, which suits the body piece alone on its canvas.
        // On a card it would also wipe out the background, so the thumbnails pass false and draw
        // the eyes on top of the skin instead.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        for (bool left : {true, false}) eyeOpening(cr, m, left, -1.5);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    // The rim is stroked after the clearing, which would otherwise erase its inner half. The path
    // has the same -1.5 size as the holes so that the line sits on their edge.
    for (bool left : {true, false}) eyeOpening(cr, m, left, -1.5);
    strokeOnly(cr, darker(palette::skin, 0.8), std::max(0.5, m.w(2)));
    const Point nose = m.at(kFaceX + 3, kNoseY);
    cairo_new_sub_path(cr);
    // Cairo's angles grow clockwise on the screen because y points down, so 0.3 to pi - 0.3 is the
    // lower part of the circle and gives a small upturned curve.
    cairo_arc(cr, nose.x, nose.y, m.w(11), 0.3, M_PI - 0.3);
    strokeOnly(cr, darker(palette::skin, 0.78), std::max(0.5, m.w(3)));
}

// --- Recipes: the face pieces --------------------------------------------------------------------

int styleOf(const Frame& f) { return static_cast<int>(f.number("style", 0)); }

void stylingBody(Frame& f) { drawBody(f.cr, pieceMap(f), true); }

// Eyeballs are placed and moved on their own: the iris fills the canvas around its centre.
void stylingEyeball(Frame& f) {
    drawIris(f.cr, {f.w / 2, f.h / 2}, f.w * 0.47, f.h * 0.47, eyeColour(styleOf(f)));
}

// Both brows go on one canvas through the same map as the other face pieces, which is what makes
// them line up with the eyes in the body. The same holds for the lashes and shadow below.
void stylingBrows(Frame& f) {
    const FaceMap m = pieceMap(f);
    for (bool left : {true, false}) drawBrow(f.cr, m, browStyle(styleOf(f)), left);
}

void stylingLashes(Frame& f) {
    const FaceMap m = pieceMap(f);
    for (bool left : {true, false}) drawLashes(f.cr, m, lashStyle(styleOf(f)), left);
}

void stylingShadow(Frame& f) {
    const FaceMap m = pieceMap(f);
    for (bool left : {true, false}) drawShadow(f.cr, m, shadowColour(styleOf(f)), left);
}

void stylingLips(Frame& f) { drawLips(f.cr, pieceMap(f), lipColour(styleOf(f))); }

void stylingBlush(Frame& f) {
    // One number picks both the colour and the shape. The blush thumbnail passes its number to the
    // same two functions, so a card and the piece it puts on agree.
    const int n = styleOf(f);
    drawBlush(f.cr, pieceMap(f), blushColour(n), blushShape(n));
}

void stylingHair(Frame& f) {
    const HairStyle style = hairStyle(styleOf(f));
    // Any value other than "back" gives the front hair, and any but "whole" gives the shorter
    // sides without buns or tails. The style's backPart is not looked at here, so the part asked
    // for has to suit the style.
    const std::string part = f.text("part", "whole");
    const FaceMap m = pieceMap(f);
    if (part == "back") {
        drawBackHair(f.cr, m, style);
    } else {
        drawFrontHair(f.cr, m, style, part == "whole");
    }
}

// --- Recipes: thumbnails, buttons, the strip ----------------------------------------------------

void card(Frame& f, Rgba rim) {
    roundedRect(f.cr, f.w * 0.04, f.h * 0.04, f.w * 0.92, f.h * 0.92, std::min(f.w, f.h) * 0.18);
    cairo_save(f.cr);
    // The clip keeps the path, and cairo_restore brings back the clip but does not touch the path,
    // so the rim can stroke the same outline. Stroking before the restore would lose the outer
    // half of the rim.
    cairo_clip_preserve(f.cr);
    fillVertical(f.cr, 0, 0, f.w, f.h, palette::white, palette::cream);
    cairo_restore(f.cr);
    strokeOnly(f.cr, rim, std::min(f.w, f.h) * 0.045);
}

void clipToCard(Frame& f) {
    roundedRect(f.cr, f.w * 0.08, f.h * 0.08, f.w * 0.84, f.h * 0.84, std::min(f.w, f.h) * 0.14);
    cairo_clip(f.cr);
}

void skinPatch(cairo_t* cr, const FaceMap& m) {
    faceOval(cr, m);
    fillOnly(cr, palette::skin);
}

// The style number goes to the one feature the card is about and the others use look 0, so cards
// of a kind differ in that feature alone. A kind that matches none of the branches leaves an empty
// card.
void stylingThumb(Frame& f) {
    const std::string kind = f.text("kind", "lipstick");
    const int n = styleOf(f);
    cairo_t* cr = f.cr;
    card(f, palette::pink);
    cairo_save(cr);
    clipToCard(f);
    if (kind == "eye-colour") {
        // The boxes are in layer units around the feature, so a closer box means a larger picture.
        // This one is 96 by 84 about the left eye; the lash, shadow and brow boxes reach higher to
        // take in what lies above it.
        const FaceMap m = closeUp(f, kEyeLeftX - 48, kEyeY - 40, kEyeLeftX + 48, kEyeY + 44, 0.95);
        skinPatch(cr, m);
        drawEye(cr, m, true, eyeColour(n));
        drawLashes(cr, m, lashStyle(0), true);
    } else if (kind == "eye-lash") {
        const FaceMap m = closeUp(f, kEyeLeftX - 60, kEyeY - 40, kEyeLeftX + 50, kEyeY + 62);
        skinPatch(cr, m);
        drawEye(cr, m, true, eyeColour(0));
        drawLashes(cr, m, lashStyle(n), true);
    } else if (kind == "eye-shadow") {
        const FaceMap m = closeUp(f, kEyeLeftX - 58, kEyeY - 38, kEyeLeftX + 58, kEyeY + 70);
        skinPatch(cr, m);
        // The shadow goes under the eye and the lashes go over both. Its hole is one unit larger
        // than the eye, and painting the eye afterwards tidies that edge.
        drawShadow(cr, m, shadowColour(n), true);
        drawEye(cr, m, true, eyeColour(0));
        drawLashes(cr, m, lashStyle(0), true);
    } else if (kind == "eyebrow") {
        const FaceMap m = closeUp(f, kEyeLeftX - 60, kEyeY - 30, kEyeLeftX + 60, kBrowY + 30);
        skinPatch(cr, m);
        drawEye(cr, m, true, eyeColour(0));
        drawBrow(cr, m, browStyle(n), true);
    } else if (kind == "lipstick") {
        const FaceMap m = closeUp(f, kMouthX - 60, kMouthY - 40, kMouthX + 60, kMouthY + 40);
        skinPatch(cr, m);
        drawLips(cr, m, lipColour(n));
    } else if (kind == "blush") {
        const FaceMap m = closeUp(f, kFaceX - 175, kCheekY - 85, kFaceX + 175, kEyeY + 45, 1.0);
        drawBody(cr, m, false);
        drawBlush(cr, m, blushColour(n), blushShape(n));
        drawLips(cr, m, lipColour(0));
        for (bool left : {true, false}) drawEye(cr, m, left, eyeColour(0));
    } else if (kind == "hair") {
        const HairStyle style = hairStyle(n);
        // The box ends 70 units over the head, at y 764, to leave room for what stands above it:
        // the buns reach 746 and the tiara 729.
        const FaceMap m = closeUp(f, kFaceX - 300, 130, kFaceX + 300, kHeadY + kHeadHH + 70, 0.98);
        // The back hair must come before the body and the front hair after it. Passing
        // !style.backPart below keeps the two in step: a style with a back gets the shorter front,
        // one without gets the whole hair.
        if (style.backPart) drawBackHair(cr, m, style);
        drawBody(cr, m, false);
        for (bool left : {true, false}) drawEye(cr, m, left, eyeColour(0));
        drawLips(cr, m, lipColour(0));
        // The hair clears its face window: only in its own group, not the face under it.
        cairo_push_group(cr);
        drawFrontHair(cr, m, style, !style.backPart);
        cairo_pop_group_to_source(cr);
        cairo_paint(cr);
    }
    cairo_restore(cr);
}

void stylingButton(Frame& f) {
    cairo_t* cr = f.cr;
    const std::string kind = f.text("kind");
    // The button is a centred square filling 90 percent of the shorter side, so on a canvas that
    // is not square the icon keeps its proportions and the rest stays empty.
    const double r = std::min(f.w, f.h) / 2 * 0.9;
    const double cx = f.w / 2, cy = f.h / 2;
    roundedRect(cr, cx - r, cy - r, 2 * r, 2 * r, r * 0.45);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, cx - r, cy - r, 2 * r, 2 * r, lighter(palette::pink, 0.35), palette::pink);
    cairo_restore(cr);
    strokeOnly(cr, darker(palette::rose, 0.9), r * 0.08);
    gloss(cr, cx, cy, r * 0.9, r * 0.9);
    // With the button's half side as 10 units, icon coordinates within -10 and 10 stay on the
    // button at any size.
    const double u = r / 10;  // icon unit
    if (kind == "eye-colour") {
        almond(cr, {cx, cy}, 7 * u, 5 * u);
        fillSoft(cr, palette::white, u * 0.6);
        drawIris(cr, {cx, cy}, 3.6 * u, 3.6 * u, eyeColour(1));
    } else if (kind == "eye-lash") {
        cairo_move_to(cr, cx - 5 * u, cy + 6 * u);
        cairo_line_to(cr, cx + 3 * u, cy - 2 * u);
        strokeOnly(cr, palette::violet, 1.6 * u);
        for (int i = 0; i < 7; ++i) {
            const double t = i / 6.0;
            // The bristles move up and to the right along the line of the wand, and each stroke
            // runs down and to the right, so they cross the wand at a right angle.
            const double x = cx + 1.5 * u + t * 3.5 * u, y = cy - 0.5 * u - t * 3.5 * u;
            cairo_move_to(cr, x - 1.5 * u, y - 1.5 * u);
            cairo_line_to(cr, x + 1.5 * u, y + 1.5 * u);
            strokeOnly(cr, palette::ink, 0.6 * u);
        }
    } else if (kind == "eye-shadow") {
        roundedRect(cr, cx - 7 * u, cy - 5 * u, 14 * u, 10 * u, 2 * u);
        fillSoft(cr, palette::ink, 0.5 * u);
        for (int i = 0; i < 6; ++i) {
            // The remainder picks the column and the whole-number division the row: i = 4 is the
            // middle of the second row and shows shadow colour 5. The pans thus show looks 1 to 6
            // and follow any change in the catalogue.
            ellipse(cr, cx - 4.6 * u + (i % 3) * 4.6 * u, cy - 2.3 * u + (i / 3) * 4.6 * u, 1.8 * u, 1.8 * u);
            fillOnly(cr, shadowColour(i + 1));
        }
    } else if (kind == "eyebrow") {
        cairo_move_to(cr, cx - 6 * u, cy + 6 * u);
        cairo_line_to(cr, cx + 4 * u, cy - 4 * u);
        strokeOnly(cr, palette::brown, 2.2 * u);
        polygon(cr, {cx + 3.2 * u, cy - 5.6 * u, cx + 5.6 * u, cy - 3.2 * u, cx + 6.8 * u, cy - 6.8 * u});
        fillOnly(cr, palette::ink);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx - 1 * u, cy + 3 * u, 6 * u, M_PI * 1.15, M_PI * 1.75);
        strokeOnly(cr, darker(palette::hair, 0.8), 1.1 * u);
    } else if (kind == "lipstick") {
        roundedRect(cr, cx - 2.6 * u, cy, 5.2 * u, 6.5 * u, 0.8 * u);
        fillSoft(cr, palette::gold, 0.5 * u);
        polygon(cr, {cx - 2 * u, cy, cx + 2 * u, cy, cx + 2 * u, cy - 4 * u, cx - 2 * u, cy - 6.5 * u});
        fillSoft(cr, lipColour(2), 0.5 * u);
    } else if (kind == "blush") {
        ellipse(cr, cx - 1.5 * u, cy + 1.5 * u, 5.5 * u, 5.5 * u);
        fillSoft(cr, palette::gold, 0.5 * u);
        ellipse(cr, cx - 1.5 * u, cy + 1.5 * u, 4 * u, 4 * u);
        fillOnly(cr, blushColour(4));
        cairo_move_to(cr, cx + 2 * u, cy - 2 * u);
        cairo_line_to(cr, cx + 6.5 * u, cy - 6.5 * u);
        strokeOnly(cr, palette::wood, 1.4 * u);
        ellipse(cr, cx + 1.6 * u, cy - 1.6 * u, 2 * u, 1.4 * u);
        fillOnly(cr, palette::cream);
    } else {  // hair: a comb
        roundedRect(cr, cx - 7 * u, cy - 4 * u, 14 * u, 3.4 * u, 1.2 * u);
        fillSoft(cr, palette::sky, 0.5 * u);
        for (int i = 0; i < 9; ++i) {
            // The teeth start 0.4 units inside the comb's back, so no gap shows. Nine at steps of
            // 1.55 run from -6.4 to 6.8, within the back's 7 either way.
            roundedRect(cr, cx - 6.4 * u + i * 1.55 * u, cy - 1 * u, 0.8 * u, 5.5 * u, 0.3 * u);
            fillOnly(cr, darker(palette::sky, 0.8));
        }
    }
}

// The strip behind the thumbnails (back) and the frame over it (front), whose caps hold the
// paging buttons and hide thumbnails sliding out of view.
void stylingPanel(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h, r = w * 0.25;
    // Any part other than "back" draws the front. Both use the same outer rectangle and radius, so
    // the frame falls on the edge of the strip when one is laid over the other.
    if (f.text("part") == "back") {
        roundedRect(cr, w * 0.06, h * 0.02, w * 0.88, h * 0.96, r);
        cairo_save(cr);
        cairo_clip_preserve(cr);
        fillVertical(cr, 0, 0, w, h, lighter(palette::lilac, 0.45), lighter(palette::pink, 0.4));
        cairo_restore(cr);
        strokeOnly(cr, palette::violet, w * 0.03);
        return;
    }
    // Each cap takes 13 percent of the height: the top one from 0.02 to 0.15 and the bottom one
    // from 0.85 to 0.98. Nothing is filled between them, so the thumbnails show through the
    // middle.
    const double cap = h * 0.13;
    for (int end = 0; end < 2; ++end) {
        const double y = end == 0 ? h * 0.02 : h * 0.98 - cap;
        roundedRect(cr, w * 0.06, y, w * 0.88, cap, r);
        fillSoft(cr, palette::violet, w * 0.025);
        // The sparkles stand at a quarter, half and three quarters of the width, and towards the
        // outer end of each cap, away from the edge where the thumbnails slide under.
        for (int i = 0; i < 3; ++i) sparkle(cr, w * (0.25 + 0.25 * i), y + cap * (end == 0 ? 0.25 : 0.8), w * 0.04);
    }
    roundedRect(cr, w * 0.06, h * 0.02, w * 0.88, h * 0.96, r);
    strokeOnly(cr, palette::violet, w * 0.05);
}

// The down button stands half behind the bottom bar (which is drawn over the catalogues): its
// pill fills only the upper part of the canvas, the part that shows; the whole canvas still takes taps.
void stylingPageButton(Frame& f) {
    cairo_t* cr = f.cr;
    const bool up = f.text("direction", "up") == "up";
    // Everything below is measured from this h and not from the canvas height, so pill, arrow and
    // outline shrink together. On a canvas 100 high the up pill covers 8 to 92 and the down pill
    // about 4.5 to 51.5.
    const double w = f.w, h = up ? f.h : f.h * 0.56;
    roundedRect(cr, w * 0.06, h * 0.08, w * 0.88, h * 0.84, h * 0.4);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, 0, 0, w, h, lighter(palette::gold, 0.35), palette::orange);
    cairo_restore(cr);
    strokeOnly(cr, darker(palette::orange, 0.8), h * 0.06);
    const double cx = w / 2, cy = h / 2, s = h * 0.26;
    if (up) {
        polygon(cr, {cx - s * 1.4, cy + s * 0.7, cx + s * 1.4, cy + s * 0.7, cx, cy - s * 0.9});
    } else {
        polygon(cr, {cx - s * 1.4, cy - s * 0.7, cx + s * 1.4, cy - s * 0.7, cx, cy + s * 0.9});
    }
    fillSoft(cr, palette::white, h * 0.04);
}

}  // namespace

// The drawing functions are local to this source file, so this is their one way out. The strings
// are the keys the recipes are registered under, and renaming one means changing whatever asks for
// it by that name.
void addStylingRecipes(RecipeRegistry& registry) {
    registry.add("styling-body", stylingBody);
    registry.add("styling-eyeball", stylingEyeball);
    registry.add("styling-brows", stylingBrows);
    registry.add("styling-lashes", stylingLashes);
    registry.add("styling-shadow", stylingShadow);
    registry.add("styling-lips", stylingLips);
    registry.add("styling-blush", stylingBlush);
    registry.add("styling-hair", stylingHair);
    registry.add("styling-thumb", stylingThumb);
    registry.add("styling-button", stylingButton);
    registry.add("styling-panel", stylingPanel);
    registry.add("styling-page-button", stylingPageButton);
}

}  // namespace assetgen
