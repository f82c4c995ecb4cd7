// The dress-up stage: its room, the celebration backdrop, panels and buttons, the catalogue
// thumbnails, and the princess in parts. Every part is drawn where it stands on screen (its
// manifest position), so parts of one kind share a canvas and line up with the face.
#include <algorithm>
#include <array>
#include <cmath>

#include "DressUpArt.h"
#include "RecipeRegistry.h"
#include "Shapes.h"
#include "StyleLookArt.h"
#include "StyleLooks.h"

namespace assetgen {
namespace {

// A missing style means 0, and a fraction is cut off, so 2.9 gives style 2.
int styleOf(const Frame& f) { return static_cast<int>(f.number("style", 0)); }

// Eye centres on screen (design points) and their size in points.
constexpr double kLeftEyeX = 482, kRightEyeX = 525, kEyeY = 620;
// Half sizes, measured from the eye's centre. The white, holes, lashes, shadow and closed lids all
// build on them, so a change here keeps those parts matched.
constexpr double kEyeHalfW = 8, kEyeHalfH = 7.5;

// Left means the smaller x on screen. The parts that share the face's canvas find the eyes through
// this, so they stay aligned.
Point eyeAt(const Frame& f, bool left) { return f.design(left ? kLeftEyeX : kRightEyeX, kEyeY); }

// The dress-up princess's eyes open a little rounder above.
constexpr double kUpperLid = 1.35;

// --- The princess -----------------------------------------------------------------------------

void body(Frame& f) {
    cairo_t* cr = f.cr;
    const Point n = f.design(kDressUpNeckX, kDressUpNeckY);
    cairo_save(cr);
    // From here on the origin is the base of the neck, with y down and lengths in points.
    cairo_translate(cr, n.x, n.y);
    const Rgba skin = palette::skin, rim = darker(palette::skin, 0.85);
    // Legs and shoes (long gowns hide them).
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 6, 60);
        cairo_line_to(cr, side * 8, 186);
        // The wider rim stroke goes first; the skin stroke over it leaves an edge of (9 - 7.5) / 2
        // = 0.75 on each side. The arms below use the same two passes.
        strokeOnly(cr, rim, 9);
        cairo_move_to(cr, side * 6, 60);
        cairo_line_to(cr, side * 8, 186);
        strokeOnly(cr, skin, 7.5);
        // The shoes end at 190 + 4 = 194, just above the hem of a long gown at kDressUpHem = 196.
        ellipse(cr, side * 10, 190, 7, 4);
        fillSoft(cr, palette::rose, 1);
    }
    // Arms, hands resting beside the skirt.
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, side * 24, 6);
        cairo_curve_to(cr, side * 32, 30, side * 36, 45, side * 34, 66);
        strokeOnly(cr, rim, 8.5);
        cairo_move_to(cr, side * 24, 6);
        cairo_curve_to(cr, side * 32, 30, side * 36, 45, side * 34, 66);
        strokeOnly(cr, skin, 7);
        ellipse(cr, side * 34, 68, 4.2, 4.8);
        fillSoft(cr, skin, 1);
    }
    // Neck and shoulders.
    roundedRect(cr, -6, -20, 12, 26, 4);
    fillOnly(cr, skin);
    // Painted after the arms and neck so that the shoulders overlap their ends and hide the joins.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -26, 12);
    cairo_curve_to(cr, -26, 2, -14, -1, 0, -1);
    cairo_curve_to(cr, 14, -1, 26, 2, 26, 12);
    cairo_line_to(cr, 18, 40);
    cairo_line_to(cr, -18, 40);
    cairo_close_path(cr);
    fillSoft(cr, skin, 1);
    cairo_move_to(cr, -5, -4);
    cairo_curve_to(cr, -2, 0, 2, 0, 5, -4);
    strokeOnly(cr, withAlpha(rim, 0.6), 1);
    cairo_restore(cr);
}

void face(Frame& f) {
    cairo_t* cr = f.cr;
    const Point c = f.design(kDressUpFaceX, kDressUpFaceY);
    const double R = kDressUpHeadR;
    for (int side = -1; side <= 1; side += 2) {
        // The ears come first, and the face outline then covers their inner halves.
        ellipse(cr, c.x + side * R * 0.97, c.y + 2, 5, 7);
        fillSoft(cr, palette::skin, 1);
    }
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - R, c.y - 2);
    // A curve reaches three quarters of the way to level control points, so 1.35R puts the top of
    // the head at 0.25 * -2 + 0.75 * -44.55, about -33.9, close to one radius above the centre.
    cairo_curve_to(cr, c.x - R, c.y - R * 1.35, c.x + R, c.y - R * 1.35, c.x + R, c.y - 2);
    cairo_curve_to(cr, c.x + R, c.y + R * 0.7, c.x + R * 0.4, c.y + R * 1.02, c.x, c.y + R * 1.02);
    cairo_curve_to(cr, c.x - R * 0.4, c.y + R * 1.02, c.x - R, c.y + R * 0.7, c.x - R, c.y - 2);
    cairo_close_path(cr);
    fillSoft(cr, palette::skin, 1.3);
    // The eyes lie under the face: it has holes there.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // The holes are 0.6 smaller than the white in each half size (7.4 against 8 across), so the
    // skin overlaps the white's edge and no gap shows round the eye.
    for (bool left : {true, false}) almond(cr, eyeAt(f, left), kEyeHalfW - 0.6, kEyeHalfH - 0.6, kUpperLid);
    cairo_fill(cr);
    // Brings back the normal operator; with CLEAR still set, the nose would be erased from the
    // skin instead of drawn.
    cairo_restore(cr);
    const Point nose = f.design(503, 600);
    cairo_new_sub_path(cr);
    cairo_arc(cr, nose.x, nose.y, 2.2, 0.2, M_PI - 0.2);
    strokeOnly(cr, darker(palette::skin, 0.78), 1.1);
}

void eyeWhite(Frame& f) {
    // Any side other than "left" draws the right eye, and a missing one means left.
    almond(f.cr, eyeAt(f, f.text("side", "left") == "left"), kEyeHalfW, kEyeHalfH, kUpperLid);
    fillSoft(f.cr, palette::white, 0.8);
}

void eyeball(Frame& f) {
    // Centred in its own frame rather than at eyeAt, so where the iris appears depends on where
    // this picture is placed.
    drawIris(f.cr, {f.w / 2, f.h / 2}, 5.8, 5.8, eyeColour(styleOf(f)));
}

void lashes(Frame& f) {
    cairo_t* cr = f.cr;
    const LashStyle style = lashStyle(styleOf(f));
    const double length = 2.5 * style.length, line = 1.4 * style.weight;
    for (bool left : {true, false}) {
        const Point c = eyeAt(f, left);
        // Points towards the outer corner, so the same formulas serve both eyes.
        const double out = left ? -1 : 1;
        cairo_move_to(cr, c.x - kEyeHalfW, c.y + 0.3);
        // The control points at 1.35 half heights bring the top of the line to 0.25 * 0.3 - 0.75 *
        // 10.125, about -7.5, which is the eye's half height.
        cairo_curve_to(cr, c.x - kEyeHalfW * 0.6, c.y - kEyeHalfH * 1.35, c.x + kEyeHalfW * 0.6,
                       c.y - kEyeHalfH * 1.35, c.x + kEyeHalfW, c.y + 0.3);
        strokeOnly(cr, style.colour, line);
        // Along the outer half of the lid, longer towards the corner.
        for (int i = 0; i < style.count; ++i) {
            // A single lash goes to the outer corner; the general formula would divide by zero.
            // For three lashes t is 0, 0.5 and 1.
            const double t = style.count == 1 ? 1 : static_cast<double>(i) / (style.count - 1);
            // Starts a little outside the middle and ends at the corner: t = 0, 0.5 and 1 give u =
            // 0.15, 0.575 and 1.
            const double u = 0.15 + 0.85 * t;
            const double x = c.x + out * kEyeHalfW * u;
            // The root's height on a half ellipse over the eye. At u = 0.575 it is 7.5 * 0.82,
            // about 6.1 above the centre. The max keeps rounding near u = 1 from giving sqrt a
            // negative number.
            const double y = c.y - kEyeHalfH * 1.0 * std::sqrt(std::max(0.0, 1 - u * u)) - 0.3;
            // Lashes grow from 0.6 to 1.1 of the style's length towards the corner.
            const double len = length * (0.6 + 0.5 * t);
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + out * len * 0.8, y - len);
            strokeOnly(cr, style.colour, line * 0.65);
        }
    }
}

void eyeShadow(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba shade = shadowColour(styleOf(f));
    for (bool left : {true, false}) {
        const Point c = eyeAt(f, left);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, c.x - kEyeHalfW - 1.5, c.y);
        // The outline goes over the top to the right and back along a lower curve, so the shadow
        // is a band above the eye. In the middle it runs from about 12.9 down to 7.3 above the
        // eye's centre.
        cairo_curve_to(cr, c.x - kEyeHalfW, c.y - kEyeHalfH * 2.3, c.x + kEyeHalfW, c.y - kEyeHalfH * 2.3,
                       c.x + kEyeHalfW + 1.5, c.y);
        cairo_curve_to(cr, c.x + kEyeHalfW * 0.6, c.y - kEyeHalfH * 1.3, c.x - kEyeHalfW * 0.6,
                       c.y - kEyeHalfH * 1.3, c.x - kEyeHalfW - 1.5, c.y);
        cairo_close_path(cr);
        // Fades from faint at the top to strong at the lid. Below the last stop cairo goes on with
        // the end colour, so the corners keep the strong shade.
        cairo_pattern_t* fade = cairo_pattern_create_linear(0, c.y - kEyeHalfH * 2, 0, c.y - kEyeHalfH);
        cairo_pattern_add_color_stop_rgba(fade, 0, shade.r, shade.g, shade.b, 0.15);
        cairo_pattern_add_color_stop_rgba(fade, 1, shade.r, shade.g, shade.b, 0.9);
        cairo_set_source(cr, fade);
        cairo_fill(cr);
        // The context holds its own reference while the pattern is its source; this gives up ours,
        // which would otherwise leak on each pass.
        cairo_pattern_destroy(fade);
    }
}

void closedEyes(Frame& f) {
    cairo_t* cr = f.cr;
    for (bool left : {true, false}) {
        const Point c = eyeAt(f, left);
        // The skin patch is 0.8 larger than the open eye in each half size, so it hides the whole
        // eye before the lid line is drawn.
        almond(cr, c, kEyeHalfW + 0.8, kEyeHalfH + 0.8, kUpperLid);
        fillOnly(cr, palette::skin);
        cairo_move_to(cr, c.x - kEyeHalfW, c.y);
        // Curving downwards, the lid line's lowest point is 0.75 * 6 = 4.5 below the eye's centre.
        cairo_curve_to(cr, c.x - kEyeHalfW * 0.5, c.y + kEyeHalfH * 0.8, c.x + kEyeHalfW * 0.5,
                       c.y + kEyeHalfH * 0.8, c.x + kEyeHalfW, c.y);
        strokeOnly(cr, palette::ink, 1.6);
    }
}

void brows(Frame& f) {
    cairo_t* cr = f.cr;
    const BrowStyle style = browStyle(styleOf(f));
    const double thick = 1.9 * style.thickness, arch = 3 * style.arch;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (bool left : {true, false}) {
        const Point e = f.design(left ? kLeftEyeX : kRightEyeX, kEyeY);
        const double y = e.y - 11, out = left ? -1 : 1;
        // The brow runs from 6.5 on the nose side to 8 on the outer side: x = 488.5 to 474 in
        // design points for the left eye. A larger arch raises just the middle, as both ends stay
        // put.
        cairo_move_to(cr, e.x - out * 6.5, y + 1.2);
        cairo_curve_to(cr, e.x - out * 2, y - arch, e.x + out * 4, y - arch, e.x + out * 8, y + 1.5);
        strokeOnly(cr, style.colour, thick);
    }
    // Back to cairo's default, so the round ends don't carry over to later strokes in this
    // context.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

void lipsPicture(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = lipColour(styleOf(f));
    const Point m = f.design(503, 576);
    const double hw = 6.8, hh = 3.2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, m.x - hw, m.y);
    // The two upper curves meet in the middle at 0.55hh, lower than their control points, which
    // makes the dip in the upper lip.
    cairo_curve_to(cr, m.x - hw * 0.6, m.y - hh, m.x - hw * 0.2, m.y - hh * 1.2, m.x, m.y - hh * 0.55);
    cairo_curve_to(cr, m.x + hw * 0.2, m.y - hh * 1.2, m.x + hw * 0.6, m.y - hh, m.x + hw, m.y);
    cairo_curve_to(cr, m.x + hw * 0.6, m.y + hh * 1.4, m.x - hw * 0.6, m.y + hh * 1.4, m.x - hw, m.y);
    cairo_close_path(cr);
    fillSoft(cr, c, 0.7);
    cairo_move_to(cr, m.x - hw * 0.8, m.y + 0.2);
    cairo_curve_to(cr, m.x - hw * 0.3, m.y + 1, m.x + hw * 0.3, m.y + 1, m.x + hw * 0.8, m.y + 0.2);
    strokeOnly(cr, darker(c, 0.7), 0.6);
    ellipse(cr, m.x - hw * 0.3, m.y + hh * 0.5, 1.3, 0.7);
    fillOnly(cr, withAlpha(palette::white, 0.6));
}

void blushPicture(Frame& f) {
    cairo_t* cr = f.cr;
    const int style = styleOf(f);
    for (int side = -1; side <= 1; side += 2) {
        const Point p = f.design(503 + side * 33, 591);
        blushPath(cr, p, 0.15, 0.12, blushShape(style));
        fillOnly(cr, withAlpha(blushColour(style), 0.7));
        // This offset isn't mirrored by side, so both highlights sit up and to the left, as if lit
        // from one direction.
        ellipse(cr, p.x - 1.5, p.y - 1, 1.2, 0.6);
        fillOnly(cr, withAlpha(palette::white, 0.45));
    }
}

void hairFront(Frame& f) {
    const Point c = f.design(kDressUpFaceX, kDressUpFaceY);
    // drawDressUpHair draws round the face centre at (0, 0), so the origin moves there first. It
    // isn't moved back, so anything added after the call would be offset too.
    cairo_translate(f.cr, c.x, c.y);
    drawDressUpHair(f.cr, styleOf(f), HairPart::Front);
}

void hairBack(Frame& f) {
    // Uses the same anchor as hairFront, so with the same style number the two pictures fit
    // together although the body is placed between them.
    const Point c = f.design(kDressUpFaceX, kDressUpFaceY);
    cairo_translate(f.cr, c.x, c.y);
    drawDressUpHair(f.cr, styleOf(f), HairPart::Back);
}

void dressPicture(Frame& f) {
    // Dress and necklace share the neck anchor with body, which keeps all three lined up.
    const Point n = f.design(kDressUpNeckX, kDressUpNeckY);
    cairo_translate(f.cr, n.x, n.y);
    drawDressUpDress(f.cr, styleOf(f));
}

void necklacePicture(Frame& f) {
    const Point n = f.design(kDressUpNeckX, kDressUpNeckY);
    cairo_translate(f.cr, n.x, n.y);
    drawDressUpNecklace(f.cr, styleOf(f));
}

}  // namespace

// Declared here so that addDressUpRecipes can call it, and one call then registers the whole
// stage.
void addDressUpScenery(RecipeRegistry& registry);

void addDressUpRecipes(RecipeRegistry& registry) {
    registry.add("dressup-body", body);
    registry.add("dressup-face", face);
    registry.add("dressup-eye-white", eyeWhite);
    registry.add("dressup-eyeball", eyeball);
    registry.add("dressup-lashes", lashes);
    registry.add("dressup-eye-shadow", eyeShadow);
    registry.add("dressup-closed-eyes", closedEyes);
    registry.add("dressup-brows", brows);
    registry.add("dressup-lips", lipsPicture);
    registry.add("dressup-blush", blushPicture);
    registry.add("dressup-hair-front", hairFront);
    registry.add("dressup-hair-back", hairBack);
    registry.add("dressup-dress", dressPicture);
    registry.add("dressup-necklace", necklacePicture);
    addDressUpScenery(registry);
}

}  // namespace assetgen
