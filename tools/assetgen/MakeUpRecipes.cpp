// The make-up stage: the princess on her 626 x 980 body canvas and every piece that stands on it
// (hair, brows, dirt, dark circles, shadow, lashes, liner, blush, lips and their hints), the tray
// tools, the tools in hand with their eraser stamps, the room and the banner.
//
// Body pieces carry params.body_at, their point on the body (pixels, y up); each is drawn from one
// face model in body pixels, so the pieces meet on screen and each make-up lies where the markers
// of its step are. Tools in hand and their stamps share a canvas: the stamp's dot sits on the
// tool's working tip, where the stage's hit rectangle for that tool is.
#include <algorithm>
#include <cmath>
#include <vector>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// --- The face model (body pixels, y up) ------------------------------------------------------
constexpr double kFaceX = 313, kFaceY = 664, kFaceHalfW = 160, kFaceHalfH = 222;
// The centre of an eye opening in body pixels, y up. Being its own type lets Canvas::p take an eye
// directly.
struct Eye {
    double x, y;
};
// The eyes are not exact mirror images: side() would put the left centre at x 402.5 and y 680,
// while the right one is at 401.5 and 682. Eye pieces therefore start from eyeFor() rather than
// from side().
constexpr Eye kEyeLeft{224.5, 680}, kEyeRight{401.5, 682};
// Half sizes of the opening that body() cuts. The closed lid and the shadows add a few pixels to
// these, so a change here carries through to them.
constexpr double kEyeHalfW = 29, kEyeHalfH = 22;
constexpr double kMouthX = 317.5, kMouthY = 525;

const Rgba kDirtColour = hex("#8a6444");
// Used for the shadow on the lid, for the brush head and for a pan of the palette, so tool and
// make-up match. The brow, liner and lip colours are shared with their tools in the same way.
const Rgba kShadowColour = hex("#9b5fd0");
const Rgba kLinerColour = hex("#2b1d33");
const Rgba kBrowColour = hex("#6b3f24");
const Rgba kLipColour = hex("#e0245e");
const Rgba kHintColour = hex("#ffffff");
const Rgba kHintRim = hex("#f8c64a");

// Pixels of the canvas, y down; a body point maps through params.body_at.
struct Canvas {
    // Refers to the caller's frame and must not outlive it. Each body recipe makes one at its
    // start, before it draws anything.
    Frame& f;
    double w, h, atX, atY;
    // Changes the context as well as filling the fields: the scale at the end multiplies the one
    // already there, so a second Canvas on the same frame would shrink or enlarge the drawing
    // twice.
    explicit Canvas(Frame& frame) : f(frame) {
        w = f.entry->width;
        h = f.entry->height;
        // Without a usable body_at the canvas centre stands for itself, so x stays as it is and y
        // becomes h - y. On the 980 high body canvas the left eye at (224.5, 680) lands at (224.5,
        // 300).
        atX = w / 2;
        atY = h / 2;
        const auto it = f.params->find("body_at");
        if (it != f.params->end() && it->is_array() && it->size() == 2) {
            atX = (*it)[0].get<double>();
            atY = (*it)[1].get<double>();
        }
        // The frame's units are window points. After this scale one unit is one canvas pixel: a
        // canvas 600 wide shown 300 points wide is scaled by 0.5.
        cairo_scale(f.cr, f.w / w, f.h / h);
    }
    // The body_at point lands in the middle of the canvas and y is turned over. On a 100 x 60
    // canvas with body_at (224, 680), the body point (234, 690) lands at (60, 20).
    Point p(double x, double y) const { return {x - atX + w / 2, h / 2 - (y - atY)}; }
    Point p(Eye e) const { return p(e.x, e.y); }
};

// Whatever text is not exactly "left" counts as the right side; a missing param counts as left.
bool leftSide(const Frame& f) { return f.text("side", "left") == "left"; }
bool isHint(const Frame& f) { return f.text("look") == "hint"; }
Eye eyeFor(bool left) { return left ? kEyeLeft : kEyeRight; }
// A point of the left side mirrored about the face's middle for the right side.
double side(bool left, double leftX) { return left ? leftX : 2 * kFaceX + 1 - leftX; }

// Adds the closed face contour to the current path without painting it, so the same curve serves
// body() to fill the skin and hair() to cut the back hair. The path should be empty before the
// call.
void faceOutline(const Canvas& c) {
    const Point centre = c.p(kFaceX, kFaceY);
    cairo_t* cr = c.f.cr;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, centre.x - kFaceHalfW, centre.y);
    // The control points stand 1.3 half heights up, but a cubic reaches just three quarters of
    // that: 0.75 * 288.6 is about 216 pixels, close to the 222 of kFaceHalfH.
    cairo_curve_to(cr, centre.x - kFaceHalfW, centre.y - kFaceHalfH * 1.3, centre.x + kFaceHalfW,
                   centre.y - kFaceHalfH * 1.3, centre.x + kFaceHalfW, centre.y);
    // The last control point is level with the chin, as is the first one of the next curve, so
    // both halves meet there without a corner. The chin lies at body y 664 - 222 = 442.
    cairo_curve_to(cr, centre.x + kFaceHalfW, centre.y + kFaceHalfH * 0.8, centre.x + kFaceHalfW * 0.35,
                   centre.y + kFaceHalfH, centre.x, centre.y + kFaceHalfH);
    cairo_curve_to(cr, centre.x - kFaceHalfW * 0.35, centre.y + kFaceHalfH, centre.x - kFaceHalfW,
                   centre.y + kFaceHalfH * 0.8, centre.x - kFaceHalfW, centre.y);
    cairo_close_path(cr);
}

// A glowing dashed outline: the look of every hint picture.
void hintStroke(cairo_t* cr, double width) {
    // Uses up the current path, so callers build the shape first and build it again if they need
    // it afterwards. The save keeps the dash and the line settings from reaching later strokes.
    cairo_save(cr);
    setColour(cr, withAlpha(kHintRim, 0.9));
    // The rim is 4 wider than the dashes on top, which leaves 2 pixels of it on either side and
    // lets it show through the gaps.
    cairo_set_line_width(cr, width + 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    // Round caps lengthen each dash by one line width. At width 5 the pattern is 8 on and 6 off,
    // which shows as dashes of 13 with gaps of 1.
    const double dash[] = {width * 1.6, width * 1.2};
    cairo_set_dash(cr, dash, 2, 0);
    setColour(cr, kHintColour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Starts a fresh path from points in body pixels and leaves it for the caller to stroke. An empty
// list leaves an empty path, and the stroke then draws nothing.
void polyline(cairo_t* cr, const Canvas& c, const std::vector<Point>& bodyPoints) {
    cairo_new_path(cr);
    for (size_t i = 0; i < bodyPoints.size(); ++i) {
        const Point p = c.p(bodyPoints[i].x, bodyPoints[i].y);
        if (i == 0) {
            cairo_move_to(cr, p.x, p.y);
        } else {
            cairo_line_to(cr, p.x, p.y);
        }
    }
}

// Strokes and uses up the current path. Round caps and joins hide the corners of the short
// segments polyline() makes, and the restore puts the former line style back.
void roundStroke(cairo_t* cr, Rgba colour, double width) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Paints an ellipse that fades at its rim, by drawing a unit circle in a scaled space so that the
// round gradient stretches with it. Both radii must be non-zero: cairo refuses a zero scale and
// the context stays in error. The path must be empty on entry, or the arc would be joined to it.
void softSpot(cairo_t* cr, Point c, double rx, double ry, Rgba colour) {
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_scale(cr, rx, ry);
    cairo_pattern_t* glow = cairo_pattern_create_radial(0, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(glow, 0, colour.r, colour.g, colour.b, colour.a);
    // The colour holds most of its strength up to 65% of the radius and fades out over the rest:
    // an alpha of 0.6 is still 0.51 there and 0 at the rim.
    cairo_pattern_add_color_stop_rgba(glow, 0.65, colour.r, colour.g, colour.b, colour.a * 0.85);
    cairo_pattern_add_color_stop_rgba(glow, 1, colour.r, colour.g, colour.b, 0);
    cairo_set_source(cr, glow);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so ours can go before the restore.
    cairo_pattern_destroy(glow);
    cairo_restore(cr);
}

// --- The princess ----------------------------------------------------------------------------

// Char_Body.png: gown, neck, ears and the bare face with open eye sockets (the eye whites and
// eyeballs lie beneath the body; the stage cuts the same openings out of its snapshot).
void body(Frame& f) {
    // Paints from back to front: neck, gown, stars, ears, then the face over the neck's top and
    // the ears' inner halves. The sockets are cut after the face is filled, as a later fill would
    // close them again.
    Canvas c(f);
    cairo_t* cr = f.cr;
    // The neck starts at body y 470, above the chin at 442, so the face drawn later overlaps it
    // and no gap shows.
    const Point neckTop = c.p(kFaceX, 470), shoulder = c.p(kFaceX, 390);
    roundedRect(cr, neckTop.x - 34, neckTop.y - 10, 68, shoulder.y - neckTop.y + 40, 20);
    fillSoft(cr, darker(palette::skin, 0.96), 2);
    cairo_new_sub_path(cr);
    // The gown's hem is tied to the canvas edges, 20 pixels in from each side, while its neckline
    // follows the body point of the shoulder.
    cairo_move_to(cr, 20, c.h);
    cairo_curve_to(cr, 30, shoulder.y + 10, 120, shoulder.y, shoulder.x - 60, shoulder.y - 4);
    cairo_curve_to(cr, shoulder.x - 20, shoulder.y + 50, shoulder.x + 20, shoulder.y + 50, shoulder.x + 60, shoulder.y - 4);
    cairo_curve_to(cr, c.w - 120, shoulder.y, c.w - 30, shoulder.y + 10, c.w - 20, c.h);
    cairo_close_path(cr);
    fillSoft(cr, palette::pink, 3);
    for (int i = 0; i < 9; ++i) {
        // Nine stars 50 apart run from 200 left of the middle to 200 right of it, each second one
        // 40 lower.
        star(cr, shoulder.x - 200 + i * 50, shoulder.y + 120 + (i % 2) * 40, 9, 4, 5);
        fillOnly(cr, withAlpha(palette::white, 0.7));
    }
    for (int s = -1; s <= 1; s += 2) {
        // The ear's centre is 4 pixels inside the widest point of the face, so the face covers
        // about half of it.
        const Point ear = c.p(kFaceX + s * (kFaceHalfW - 4), kFaceY - 10);
        ellipse(cr, ear.x, ear.y, 18, 30);
        fillSoft(cr, palette::skin, 2);
    }
    faceOutline(c);
    fillSoft(cr, palette::skin, 3);
    cairo_save(cr);
    // CLEAR takes colour and alpha away, leaving holes in the picture rather than a painted
    // colour. It has to stay inside the save and restore, or the lines drawn next would erase too.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (bool left : {true, false}) almond(cr, c.p(eyeFor(left)), kEyeHalfW, kEyeHalfH);
    cairo_fill(cr);
    cairo_restore(cr);
    // The fill above used up the path, so both openings are traced again for their outline.
    for (bool left : {true, false}) almond(cr, c.p(eyeFor(left)), kEyeHalfW, kEyeHalfH);
    strokeOnly(cr, darker(palette::skin, 0.75), 2.5);
    const Point nose = c.p(309, 606);
    cairo_new_sub_path(cr);
    // With y down these angles run through the lowest point of the circle, so the arc shows the
    // underside of the nose. The new sub path keeps a line from being drawn to its start.
    cairo_arc(cr, nose.x, nose.y, 10, 0.35, M_PI - 0.35);
    strokeOnly(cr, darker(palette::skin, 0.78), 3.5);
}

// Char_Hair_Default_Back/Front.png: long hair behind the head (kept off the face, so nothing of it
// shows in the eye openings), and the fringe with two locks in front.
void hair(Frame& f) {
    Canvas c(f);
    cairo_t* cr = f.cr;
    const Rgba colour = colourFrom(*f.params, "fill", palette::hair);
    // The crown is at body y 664 + 222 + 45 = 931, and both layers reach up to it, so back and
    // fringe meet at the top.
    const Point top = c.p(kFaceX, kFaceY + kFaceHalfH + 45);
    if (f.text("layer", "back") == "back") {
        cairo_new_sub_path(cr);
        // c.p() treats x and y separately, so where one coordinate is taken from the result the
        // other argument has no effect, as in c.p(0, 700).y.
        cairo_move_to(cr, c.p(kFaceX - 230, 330).x, c.p(kFaceX, 330).y);
        cairo_curve_to(cr, c.p(kFaceX - 250, 700).x, c.p(0, 700).y, c.p(kFaceX - 230, 950).x, top.y, top.x, top.y);
        cairo_curve_to(cr, c.p(kFaceX + 230, 950).x, top.y, c.p(kFaceX + 250, 700).x, c.p(0, 700).y,
                       c.p(kFaceX + 230, 330).x, c.p(kFaceX, 330).y);
        cairo_curve_to(cr, c.p(kFaceX + 120, 300).x, c.p(0, 300).y, c.p(kFaceX - 120, 300).x, c.p(0, 300).y,
                       c.p(kFaceX - 230, 330).x, c.p(kFaceX, 330).y);
        fillSoft(cr, colour, 3);
        cairo_save(cr);
        // Cuts the very contour body() fills with skin. The two pictures line up as long as each
        // entry's body_at is right for its canvas.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        faceOutline(c);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    // Fringe over the top of the forehead, scalloped, and a lock down each side of the face.
    const double fringeY = kFaceY + kFaceHalfH - 30;
    cairo_new_sub_path(cr);
    // The contour starts at the outer foot of the left lock, goes over the crown to the right
    // lock, and comes back along the inner edge as the fringe.
    cairo_move_to(cr, c.p(kFaceX - kFaceHalfW - 20, kFaceY + 60).x, c.p(0, kFaceY + 60).y);
    cairo_curve_to(cr, c.p(kFaceX - kFaceHalfW - 30, kFaceY + 260).x, c.p(0, kFaceY + 290).y, top.x - 40, top.y - 8,
                   top.x, top.y - 8);
    cairo_curve_to(cr, top.x + 40, top.y - 8, c.p(kFaceX + kFaceHalfW + 30, kFaceY + 290).x,
                   c.p(0, kFaceY + 260).y, c.p(kFaceX + kFaceHalfW + 20, kFaceY + 60).x, c.p(0, kFaceY + 60).y);
    cairo_line_to(cr, c.p(kFaceX + kFaceHalfW - 8, kFaceY + 60).x, c.p(0, kFaceY + 60).y);
    cairo_curve_to(cr, c.p(kFaceX + kFaceHalfW - 6, fringeY).x, c.p(0, fringeY).y, c.p(kFaceX + 100, fringeY).x,
                   c.p(0, fringeY + 10).y, c.p(kFaceX + 60, fringeY + 8).x, c.p(0, fringeY + 8).y);
    for (int i = 0; i < 4; ++i) {
        // Each scallop begins where the last one ended: x runs 373, 333, 293, 253 and ends at 213,
        // which is where the closing curve starts. The control points lie 24 below the ends, so
        // each scallop hangs down 18 pixels.
        const double x0 = kFaceX + 60 - i * 40;
        cairo_curve_to(cr, c.p(x0 - 10, fringeY - 16).x, c.p(0, fringeY - 16).y, c.p(x0 - 30, fringeY - 16).x,
                       c.p(0, fringeY - 16).y, c.p(x0 - 40, fringeY + 8).x, c.p(0, fringeY + 8).y);
    }
    cairo_curve_to(cr, c.p(kFaceX - 130, fringeY).x, c.p(0, fringeY + 10).y, c.p(kFaceX - kFaceHalfW + 6, fringeY).x,
                   c.p(0, fringeY).y, c.p(kFaceX - kFaceHalfW + 8, kFaceY + 60).x, c.p(0, kFaceY + 60).y);
    cairo_close_path(cr);
    fillSoft(cr, colour, 3);
    // Drawn after the fringe so that it sits on the hair. The offsets below are canvas pixels with
    // y down, so the middle spike at -30 is the highest.
    const Point tiara = c.p(kFaceX, kFaceY + kFaceHalfH + 30);
    cairo_move_to(cr, tiara.x - 60, tiara.y + 12);
    cairo_line_to(cr, tiara.x - 40, tiara.y - 18);
    cairo_line_to(cr, tiara.x - 18, tiara.y + 2);
    cairo_line_to(cr, tiara.x, tiara.y - 30);
    cairo_line_to(cr, tiara.x + 18, tiara.y + 2);
    cairo_line_to(cr, tiara.x + 40, tiara.y - 18);
    cairo_line_to(cr, tiara.x + 60, tiara.y + 12);
    cairo_close_path(cr);
    fillSoft(cr, palette::gold, 2.5);
    ellipse(cr, tiara.x, tiara.y - 8, 7, 7);
    fillOnly(cr, palette::rose);
}

// Eye_Brow_*.png (the faint brows she comes with), Char_Eye_Brow_*.png (the pencilled ones) and
// their hints: one arc from the inner end over to the outer end.
void brow(Frame& f) {
    Canvas c(f);
    const bool left = leftSide(f);
    const std::string look = f.text("look", "makeup");
    // One path serves all three looks, so the hint lies exactly where the pencilled brow will
    // appear. The points are written for the left side and side() mirrors them.
    polyline(f.cr, c, {{side(left, 270), 724}, {side(left, 252), 736}, {side(left, 234), 746}, {side(left, 215), 749},
                       {side(left, 197), 745}, {side(left, 183), 737}});
    if (look == "hint") {
        hintStroke(f.cr, 6);
    } else if (look == "default") {
        roundStroke(f.cr, withAlpha(darker(palette::hair, 0.9), 0.8), 7);
    } else {
        // Every look other than "hint" and "default" ends here, also a missing one. The stroke is
        // about twice as wide as the faint brow it goes over.
        roundStroke(f.cr, kBrowColour, 15);
    }
}

// Char_Dirt.png: smudges over the forehead, chin, nose and both cheeks (the sponge's regions).
struct Patch {
    // A box in body pixels with y up, so minY is its lower edge.
    double minX, minY, maxX, maxY;
};
// The order is part of the data: dirtHint() picks a patch by its number, 1 for the forehead, 2 the
// chin, 3 the nose, 4 and 5 the cheeks. Moving a row changes which hint an entry gets.
constexpr Patch kDirtPatches[5] = {
    {219, 765, 371, 864}, {281, 449, 352, 490}, {288, 587, 330, 718}, {171, 498, 254, 646}, {375, 494, 470, 649},
};

void dirt(Frame& f) {
    Canvas c(f);
    cairo_t* cr = f.cr;
    for (const Patch& patch : kDirtPatches) {
        const Point centre = c.p((patch.minX + patch.maxX) / 2, (patch.minY + patch.maxY) / 2);
        const double rx = (patch.maxX - patch.minX) / 2, ry = (patch.maxY - patch.minY) / 2;
        softSpot(cr, centre, rx * 1.05, ry * 1.05, withAlpha(kDirtColour, 0.55));
        for (int i = 0; i < 7; ++i) {  // darker specks, placed by a fixed rule
            // The distance goes through four steps, and with the factor 1.4 below it gives 0.35,
            // 0.49, 0.63 and 0.77 of the half size, so the specks' centres stay inside the smudge.
            // No random numbers means the same picture on each run.
            const double a = i * 2.4, r = 0.25 + 0.1 * (i % 4);
            ellipse(cr, centre.x + std::cos(a) * rx * r * 1.4, centre.y + std::sin(a) * ry * r * 1.4, 5 + i % 3, 4);
            fillOnly(cr, withAlpha(darker(kDirtColour, 0.7), 0.7));
        }
    }
}

void dirtHint(Frame& f) {
    Canvas c(f);
    // Regions count from 1. A fraction is cut off and a number out of range goes to the nearest
    // end, so 2.9 gives 2 and 9 gives 5, and the index below stays within the array.
    const int region = std::clamp(static_cast<int>(f.number("region", 1)), 1, 5);
    const Patch& patch = kDirtPatches[region - 1];
    const Point centre = c.p((patch.minX + patch.maxX) / 2, (patch.minY + patch.maxY) / 2);
    ellipse(f.cr, centre.x, centre.y, (patch.maxX - patch.minX) / 2 + 4, (patch.maxY - patch.minY) / 2 + 4);
    hintStroke(f.cr, 5);
}

// Char_Eye_Dirt_*.png: dark circles round and under the closed eye.
void eyeDirt(Frame& f) {
    Canvas c(f);
    const Eye eye = eyeFor(leftSide(f));
    softSpot(f.cr, c.p(eye.x, eye.y - 6), 56, 34, withAlpha(hex("#5a4468"), 0.6));
    // The second spot sits 16 pixels lower, as body y points up, and is flatter and darker, which
    // puts the weight under the eye.
    softSpot(f.cr, c.p(eye.x, eye.y - 22), 44, 14, withAlpha(hex("#3e2d4a"), 0.55));
}

void eyeHint(Frame& f) {
    Canvas c(f);
    const Eye eye = eyeFor(leftSide(f));
    const Point centre = c.p(eye.x, eye.y - 6);
    // The same centre and radii as the larger spot in eyeDirt(); the two must change together for
    // the hint to surround the circle.
    ellipse(f.cr, centre.x, centre.y, 56, 34);
    hintStroke(f.cr, 5);
}

// Char_Eye_Animatio_Whithout_Dirt.png: both eyes shut, a skin lid with its lash line.
void closedEyes(Frame& f) {
    Canvas c(f);
    cairo_t* cr = f.cr;
    for (bool left : {true, false}) {
        const Point e = c.p(eyeFor(left));
        // Three pixels larger than the socket on each side, which also covers the outline body()
        // strokes round it.
        almond(cr, e, kEyeHalfW + 3, kEyeHalfH + 3);
        fillOnly(cr, darker(palette::skin, 0.97));
        cairo_move_to(cr, e.x - kEyeHalfW, e.y);
        cairo_curve_to(cr, e.x - kEyeHalfW * 0.5, e.y + kEyeHalfH * 0.9, e.x + kEyeHalfW * 0.5, e.y + kEyeHalfH * 0.9,
                       e.x + kEyeHalfW, e.y);
        strokeOnly(cr, palette::ink, 4);
        for (int i = -2; i <= 2; ++i) {
            const double x = e.x + i * kEyeHalfW * 0.35;
            // The lash line's control points are 0.9 of the half height down, so its lowest point
            // is at 0.75 * 0.9, or 0.675. The lashes start at about that height, and i * 3 makes
            // the outer ones lean outwards.
            cairo_move_to(cr, x, e.y + kEyeHalfH * 0.68);
            cairo_line_to(cr, x + i * 3, e.y + kEyeHalfH * 0.68 + 9);
            strokeOnly(cr, palette::ink, 2.5);
        }
    }
}

// Char_Eye_Shadow_*.png on the closed lid; Char_Eye_Shadow_Open_*.png above the open eye.
void shadow(Frame& f) {
    Canvas c(f);
    cairo_t* cr = f.cr;
    const bool left = leftSide(f);
    const Point e = c.p(eyeFor(left));
    if (f.text("eyes", "open") == "closed") {
        cairo_save(cr);
        almond(cr, e, kEyeHalfW + 5, kEyeHalfH + 5);
        // The clip keeps the glow from spilling past the lid onto the face. A clip can only be
        // narrowed, so the restore is what lifts it again.
        cairo_clip(cr);
        softSpot(cr, {e.x, e.y - 8}, kEyeHalfW + 14, kEyeHalfH + 16, withAlpha(kShadowColour, 0.9));
        cairo_restore(cr);
        return;
    }
    // A crescent from the lid up to the crease, the opening itself left clear.
    cairo_save(cr);
    cairo_new_path(cr);
    // The crescent's upper edge peaks 46 pixels above the eye's centre: a quarter of the ends at
    // +2 and three quarters of the control points at -62.
    cairo_move_to(cr, e.x - kEyeHalfW - 8, e.y + 2);
    cairo_curve_to(cr, e.x - kEyeHalfW, e.y - 62, e.x + kEyeHalfW, e.y - 62, e.x + kEyeHalfW + 8, e.y + 2);
    cairo_close_path(cr);
    almond(cr, e, kEyeHalfW + 1, kEyeHalfH + 1);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_clip(cr);
    softSpot(cr, {e.x, e.y - 18}, kEyeHalfW + 20, 42, withAlpha(kShadowColour, 0.85));
    cairo_restore(cr);
}

// The upper lid of an eye, from its inner corner out (body points).
std::vector<Point> lidLine(bool left) {
    const Eye e = eyeFor(left);
    // The inner corner faces the middle of the face, which is towards larger x for the left eye
    // and smaller x for the right one.
    const double in = left ? 1 : -1;
    std::vector<Point> points;
    for (int i = 0; i <= 12; ++i) {
        const double t = i / 12.0;
        const double x = e.x + in * kEyeHalfW * (1 - 2 * t);
        const double y = e.y + kEyeHalfH * 0.98 * std::sin(M_PI * t);
        points.push_back({x, y});
    }
    return points;
}

// Char_Eye_Lash_* / Char_Eye_lash_*.png: thick lashes fanning out over the lid, their tips on the
// arc the mascara markers follow; the hint draws that arc.
void lashes(Frame& f) {
    Canvas c(f);
    cairo_t* cr = f.cr;
    const bool left = leftSide(f);
    const Eye e = eyeFor(left);
    const double in = left ? 1 : -1;
    // The tips' arc: inner corner, over the eye, out past the outer corner.
    auto tip = [&](double t) {
        const double x0 = e.x + in * 52, x1 = e.x - in * 72;
        const double x = x0 + (x1 - x0) * t;
        const double y = 662 + 65 * std::sin(M_PI * std::pow(t, 0.85));
        return Point{x, y};
    };
    if (isHint(f)) {
        std::vector<Point> arc;
        for (int i = 0; i <= 16; ++i) arc.push_back(tip(i / 16.0));
        polyline(cr, c, arc);
        hintStroke(cr, 6);
        return;
    }
    const auto lid = lidLine(left);
    polyline(cr, c, lid);
    roundStroke(cr, palette::ink, 7);
    for (int i = 1; i <= 9; ++i) {
        const double t = i / 10.0;
        // Nine lashes take the lid points 1 to 11 and leave out both corners: t = 0.1 rounds 1.2
        // to 1, and t = 0.9 rounds 10.8 to 11.
        const Point from = lid[static_cast<size_t>(std::lround(t * 12))];
        // Spreads the tips over 0.17 to 0.89 of the arc, wider than the roots on the lid, which
        // makes the lashes fan out.
        const Point to = tip(0.08 + t * 0.9);
        const Point a = c.p(from.x, from.y), b = c.p(to.x, to.y);
        cairo_move_to(cr, a.x, a.y);
        // The curve leaves the lid straight up and bends over towards the tip. These offsets are
        // in canvas pixels, where minus is up.
        cairo_curve_to(cr, a.x, a.y - 8, (a.x + b.x) / 2, b.y + 4, b.x, b.y);
        roundStroke(cr, palette::ink, 4.5);
    }
}

// Char_Eye_Line_*.png: a dark line round the inner corner and along the upper lid.
std::vector<Point> linerPath(bool left) {
    std::vector<Point> points{{271, 662}, {265, 679}, {255, 689}, {240, 697}, {224, 699},
                              {208, 697}, {194, 690}, {184, 681}, {177, 672}};
    if (left) return points;
    // Into the right lid's bounds, as the markers are.
    for (Point& p : points) p = {453 - (p.x - 177), 659 + (p.y - 658) * (40.0 / 41.0)};
    return points;
}

void liner(Frame& f) {
    Canvas c(f);
    // Hint and make-up stroke the same path, so following the hint covers the line that appears.
    polyline(f.cr, c, linerPath(leftSide(f)));
    if (isHint(f)) {
        hintStroke(f.cr, 5);
    } else {
        roundStroke(f.cr, kLinerColour, 7);
    }
}

// Char_Blush_Default.png: a soft pink glow on each cheek.
void blush(Frame& f) {
    Canvas c(f);
    // Both spots are set by hand and differ in size; side() would mirror 204 to 423, not to the
    // 430 used here.
    softSpot(f.cr, c.p(204, 576), 44, 64, withAlpha(hex("#ff6f91"), 0.6));
    softSpot(f.cr, c.p(430, 576), 40, 66, withAlpha(hex("#ff6f91"), 0.6));
}

// Char_Lips.png: full red lips over the default ones; the hint outlines them.
void lipsShape(cairo_t* cr, Point c, double hw, double hh) {
    // Leaves a closed path for the caller. Two curves form the upper lip and meet in a dip 0.55 hh
    // above the mouth line; a single curve forms the lower lip. With hh 24 the dip is 13.2 up and
    // the lowest point 23.4 down.
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - hw, c.y);
    cairo_curve_to(cr, c.x - hw * 0.6, c.y - hh, c.x - hw * 0.2, c.y - hh * 1.1, c.x, c.y - hh * 0.55);
    cairo_curve_to(cr, c.x + hw * 0.2, c.y - hh * 1.1, c.x + hw * 0.6, c.y - hh, c.x + hw, c.y);
    cairo_curve_to(cr, c.x + hw * 0.6, c.y + hh * 1.3, c.x - hw * 0.6, c.y + hh * 1.3, c.x - hw, c.y);
    cairo_close_path(cr);
}

void lips(Frame& f) {
    Canvas c(f);
    cairo_t* cr = f.cr;
    const Point m = c.p(kMouthX, kMouthY);
    lipsShape(cr, m, 52, 24);
    if (isHint(f)) {
        hintStroke(cr, 5);
        return;
    }
    fillSoft(cr, kLipColour, 2);
    // The mouth line and the highlight go on top of the filled lips, so they must come after the
    // fill.
    cairo_move_to(cr, m.x - 42, m.y + 1);
    cairo_curve_to(cr, m.x - 15, m.y + 7, m.x + 15, m.y + 7, m.x + 42, m.y + 1);
    strokeOnly(cr, darker(kLipColour, 0.6), 2.5);
    ellipse(cr, m.x - 18, m.y + 12, 9, 4);
    fillOnly(cr, withAlpha(palette::white, 0.55));
}

// Draws nothing, and a new ARGB32 surface starts out transparent, so the result is an empty
// picture. It still has to be registered, as an entry whose recipe is not found is reported as an
// error.
void clear(Frame&) {}

// --- The room ----------------------------------------------------------------------------------

void room(Frame& f) {
    // The room recipes make no Canvas: they draw in the frame's window points, and fixed sizes
    // such as 150 are points on screen.
    cairo_t* cr = f.cr;
    fillVertical(cr, 0, 0, f.w, f.h, hex("#fde6f1"), hex("#f6c6dc"));
    for (int i = 0; i < 12; ++i) {
        // Twelve stripes divide the width into eleven parts, so the first and last lie on the
        // edges.
        cairo_move_to(cr, i * f.w / 11, 0);
        cairo_line_to(cr, i * f.w / 11, f.h * 0.72);
        strokeOnly(cr, withAlpha(palette::white, 0.6), 6);
    }
    // A big round mirror behind her, with bulbs.
    ellipse(cr, f.w * 0.51, f.h * 0.5, 150, 130);
    fillSoft(cr, hex("#e9f6ff"), 6);
    for (int i = 0; i < 14; ++i) {
        const double a = i * 2 * M_PI / 14;
        // The bulbs stand on an ellipse 10 points outside the mirror's 150 x 130 radii, at
        // fourteen equal angles.
        ellipse(cr, f.w * 0.51 + std::cos(a) * 160, f.h * 0.5 + std::sin(a) * 140, 7, 7);
        fillSoft(cr, hex("#fff6c2"), 1.5);
    }
    // Painted last so that the floor hides the mirror's lower part. At a height of 320 the floor
    // starts at 230.4, and the mirror would reach down to 290.
    fillVertical(cr, 0, f.h * 0.72, f.w, f.h * 0.28, hex("#d9a3c8"), hex("#b7779f"));
}

void roomCurtain(Frame& f) {
    cairo_t* cr = f.cr;
    for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
        cairo_save(cr);
        if (sideIndex == 1) {
            // The second pass moves the origin to the right edge and turns x round, so the code
            // for the left curtain draws its mirror image.
            cairo_translate(cr, f.w, 0);
            cairo_scale(cr, -1, 1);
        }
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, 70, 0);
        cairo_curve_to(cr, 56, f.h * 0.3, 24, f.h * 0.5, 30, f.h * 0.62);
        cairo_curve_to(cr, 40, f.h * 0.8, 32, f.h * 0.95, 38, f.h);
        cairo_line_to(cr, 0, f.h);
        cairo_close_path(cr);
        fillSoft(cr, palette::violet, 2);
        for (int i = 1; i < 4; ++i) {
            cairo_move_to(cr, i * 15, 4);
            cairo_curve_to(cr, i * 12, f.h * 0.4, i * 7, f.h * 0.6, i * 9, f.h);
            strokeOnly(cr, darker(palette::violet, 0.8), 1.5);
        }
        cairo_restore(cr);
    }
    for (int i = 0; i < 12; ++i) {
        // Neighbours are w / 11 apart and each is w / 22 + 2 wide to either side, so they overlap
        // by 4 points and leave no gap. Coming last, they cover the tops of both curtains.
        ellipse(cr, i * f.w / 11, 6, f.w / 22 + 2, 14);
        fillSoft(cr, palette::violet, 1.5);
    }
}

// P2_Back_Part.png: the banner the percentage shows on; P2_Front_part_Trime.png: its bar.
void banner(Frame& f) {
    roundedRect(f.cr, 2, 2, f.w - 4, f.h - 4, f.h / 2.5);
    fillSoft(f.cr, hex("#fff4fa"), 2);
    // The slot for the bar runs from 34% to 96% of the width, leaving the left part of the banner
    // free.
    roundedRect(f.cr, f.w * 0.34, f.h * 0.3, f.w * 0.62, f.h * 0.4, f.h * 0.2);
    fillSoft(f.cr, hex("#f3dce8"), 1.2);
}

void bar(Frame& f) {
    roundedRect(f.cr, 1, 1, f.w - 2, f.h - 2, f.h / 2.2);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, 0, f.w, 0);
    cairo_pattern_add_color_stop_rgb(g, 0, 1.0, 0.55, 0.75);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.6, 0.4, 0.9);
    // The source is set after the path, and the context keeps the pattern alive until it is
    // replaced, so destroying our reference after the fill is enough.
    cairo_set_source(f.cr, g);
    cairo_fill(f.cr);
    cairo_pattern_destroy(g);
}

// --- Tools -----------------------------------------------------------------------------------

// A stick from a to b (canvas pixels) of the given width, with rounded ends.
void stick(cairo_t* cr, Point a, Point b, double width, Rgba colour) {
    // The path is not part of the state cairo saves, so it can be built before the save. It is
    // stroked twice, first 3 wider in a darker tone, which leaves a rim of 1.5 on each side. The
    // round caps reach past a and b by half the width.
    cairo_move_to(cr, a.x, a.y);
    cairo_line_to(cr, b.x, b.y);
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, darker(colour, 0.75));
    cairo_set_line_width(cr, width + 3);
    cairo_stroke_preserve(cr);
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void fluff(cairo_t* cr, Point c, double rx, double ry, Rgba colour) {
    ellipse(cr, c.x, c.y, rx, ry);
    fillSoft(cr, colour, 2);
    // A small pale patch up and to the left of the centre makes the head look round.
    ellipse(cr, c.x - rx * 0.3, c.y - ry * 0.3, rx * 0.35, ry * 0.3);
    fillOnly(cr, withAlpha(palette::white, 0.5));
}

// The working tip of each tool in hand (canvas pixels, y down): where its stamp's dot is and
// where the stage's hit rectangle falls. Tray pictures draw the same tools lying down.
struct Tip {
    // Centre and half sizes of the working tip. drawTool() and stamp() both read them, so moving a
    // tip moves the tool's head and the dot together.
    double x, y, rx, ry;
};
Tip tipOf(const std::string& tool) {
    if (tool == "dark-circle-brush") return {35, 37.5, 26, 26};
    if (tool == "shadow-brush") return {36, 30, 30, 22};
    if (tool == "mascara-wand") return {22.5, 20, 14, 14};
    if (tool == "brow-pencil") return {22.5, 26, 11, 12};
    if (tool == "liner-pencil") return {35, 6, 8, 8};
    // Brush and powder share one tip, so the same stamp fits both.
    if (tool == "blush-brush" || tool == "blush-powder") return {41, 120, 34, 34};
    if (tool == "lipstick") return {45, 26, 17, 26};
    // For tools without a tip in hand. drawTool() does not read the tip for the sponge, the boxes,
    // the bottle or the plate, but stamp() needs one: zero radii put its context in error, and the
    // picture is reported as failed.
    return {0, 0, 0, 0};
}

// Draws one tool in canvas pixels, so the caller must have scaled the context with pixels(). In
// hand the head is fixed to tipOf(); in the tray it is placed by shares of w and h, so it follows
// the canvas size. A name matching no branch draws nothing.
void drawTool(cairo_t* cr, const std::string& tool, double w, double h, bool inHand) {
    const Tip tip = tipOf(tool);
    if (tool == "sponge") {
        roundedRect(cr, 4, 4, w - 8, h - 8, h * 0.35);
        fillSoft(cr, hex("#ffd2a6"), 3);
        for (int i = 0; i < 10; ++i) {
            // The remainders scatter the pores in a fixed pattern: i = 2 gives 74 % 60 = 14 and 46
            // % 50 = 46, which is 0.34 of the width and 0.71 of the height.
            ellipse(cr, w * (0.2 + (i * 37 % 60) / 100.0), h * (0.25 + (i * 23 % 50) / 100.0), 3, 2.5);
            fillOnly(cr, withAlpha(darker(hex("#ffd2a6"), 0.85), 0.9));
        }
    } else if (tool == "powder-box") {
        ellipse(cr, w / 2, h * 0.55, w * 0.47, h * 0.42);
        fillSoft(cr, palette::rose, 3);
        ellipse(cr, w / 2, h * 0.52, w * 0.38, h * 0.32);
        fillOnly(cr, hex("#f7d9c0"));
    } else if (tool == "dark-circle-brush") {
        const Point head{inHand ? tip.x : w * 0.16, inHand ? tip.y : h / 2};
        // The handle goes first and starts inside the head, 20 from its centre against a radius of
        // 26 in hand, so the fluff hides the joint.
        stick(cr, {head.x + 20, head.y}, {w - 8, h / 2}, h * 0.22, palette::violet);
        fluff(cr, head, inHand ? 26 : h * 0.36, inHand ? 24 : h * 0.34, hex("#f4e1c8"));
    } else if (tool == "shadow-brush") {
        const Point head{inHand ? tip.x : w * 0.14, inHand ? tip.y : h / 2};
        stick(cr, {head.x + 16, head.y}, {w - 6, h / 2}, h * 0.22, palette::pink);
        fluff(cr, head, inHand ? 28 : h * 0.42, inHand ? 20 : h * 0.36, kShadowColour);
    } else if (tool == "shadow-palette") {
        roundedRect(cr, 4, 8, w - 8, h - 16, 14);
        fillSoft(cr, palette::ink, 3);
        const Rgba pans[6] = {kShadowColour, palette::pink, palette::sky, palette::gold, palette::mint, palette::rose};
        for (int i = 0; i < 6; ++i) {
            // The remainder gives the column and the whole division the row: pan 4 is column 1,
            // row 1, at half the width and 0.69 of the height.
            ellipse(cr, w * (0.2 + (i % 3) * 0.3), h * (0.33 + (i / 3) * 0.36), w * 0.11, h * 0.15);
            fillSoft(cr, pans[i], 1.5);
        }
    } else if (tool == "mascara-bottle") {
        roundedRect(cr, w * 0.15, h * 0.3, w * 0.7, h * 0.66, 12);
        fillSoft(cr, palette::ink, 3);
        roundedRect(cr, w * 0.3, h * 0.08, w * 0.4, h * 0.26, 6);
        fillSoft(cr, palette::gold, 2);
    } else if (tool == "mascara-wand") {
        const Point brushAt = inHand ? Point{tip.x, tip.y} : Point{w / 2, h * 0.14};
        // The handle ends 24 below the brush's centre and the core 16 below it. In hand their
        // rounded rims reach to 18 and 20, so the two parts touch.
        stick(cr, {inHand ? 36 : w / 2, h - 8}, {brushAt.x, brushAt.y + 24}, inHand ? 9 : w * 0.28, palette::gold);
        for (int i = -3; i <= 3; ++i) {
            const double y = brushAt.y + i * 5;
            cairo_move_to(cr, brushAt.x - 8, y);
            cairo_line_to(cr, brushAt.x + 8, y);
            strokeOnly(cr, palette::ink, 2.5);
        }
        stick(cr, {brushAt.x, brushAt.y - 16}, {brushAt.x, brushAt.y + 16}, 5, palette::ink);
    } else if (tool == "brow-pencil" || tool == "liner-pencil") {
        const Rgba wood = tool == "brow-pencil" ? kBrowColour : kLinerColour;
        if (inHand) {
            // The point is raised above the tip's centre, by 4 for the liner and 10 for the brow
            // pencil. Both stay within the tip's radius, so the stamp covers the point.
            const Point point{tip.x, tip.y - (tool == "liner-pencil" ? 4 : 10)};
            stick(cr, {point.x, point.y + 40}, {w / 2, h - 8}, 16, tool == "brow-pencil" ? palette::peach : palette::lilac);
            polygon(cr, {point.x - 9, point.y + 40, point.x + 9, point.y + 40, point.x, point.y});
            fillSoft(cr, hex("#f2d2a9"), 1.5);
            // The lead follows the wooden cone: 16 below the point a cone that is 9 wide at 40
            // measures 3.6 to either side, and the lead takes 3.5.
            polygon(cr, {point.x - 3.5, point.y + 16, point.x + 3.5, point.y + 16, point.x, point.y});
            fillOnly(cr, wood);
        } else {
            stick(cr, {w * 0.2, h / 2}, {w - 8, h / 2}, h * 0.45, tool == "brow-pencil" ? palette::peach : palette::lilac);
            polygon(cr, {4, h / 2, w * 0.2, h * 0.27, w * 0.2, h * 0.73});
            fillSoft(cr, hex("#f2d2a9"), 1.5);
            polygon(cr, {4, h / 2, w * 0.09, h * 0.4, w * 0.09, h * 0.6});
            fillOnly(cr, wood);
        }
    } else if (tool == "blush-plate") {
        ellipse(cr, w / 2, h / 2, w * 0.47, h * 0.44);
        fillSoft(cr, palette::white, 3);
        ellipse(cr, w / 2, h / 2, w * 0.34, h * 0.31);
        fillOnly(cr, hex("#ff8fab"));
    } else if (tool == "blush-brush") {
        const Point head{inHand ? tip.x : w * 0.15, inHand ? tip.y : h / 2};
        stick(cr, {head.x + 20, head.y + (inHand ? 20 : 0)}, {inHand ? w - 10 : w - 6, inHand ? h - 10 : h / 2},
              inHand ? 14 : h * 0.26, palette::rose);
        fluff(cr, head, inHand ? 36 : h * 0.45, inHand ? 36 : h * 0.42, hex("#f5e3cf"));
    } else if (tool == "lipstick") {
        if (inHand) {
            // The parts overlap from the bottom up: the grey collar covers 48 to 76 over a sleeve
            // starting at 70, and the colour ends at 52 over the collar. The slanted colour fills
            // the width of the tip from tipOf().
            roundedRect(cr, w * 0.22, 70, w * 0.56, h - 76, 10);
            fillSoft(cr, palette::gold, 2.5);
            roundedRect(cr, w * 0.3, 48, w * 0.4, 28, 4);
            fillSoft(cr, palette::grey, 2);
            cairo_move_to(cr, tip.x - tip.rx, 52);
            cairo_line_to(cr, tip.x - tip.rx, 18);
            cairo_line_to(cr, tip.x + tip.rx, 4);
            cairo_line_to(cr, tip.x + tip.rx, 52);
            cairo_close_path(cr);
            fillSoft(cr, kLipColour, 2);
        } else {
            roundedRect(cr, w * 0.12, h * 0.45, w * 0.76, h * 0.52, 8);
            fillSoft(cr, palette::gold, 2.5);
            cairo_move_to(cr, w * 0.25, h * 0.46);
            cairo_line_to(cr, w * 0.25, h * 0.16);
            cairo_line_to(cr, w * 0.75, h * 0.04);
            cairo_line_to(cr, w * 0.75, h * 0.46);
            cairo_close_path(cr);
            fillSoft(cr, kLipColour, 2);
        }
    } else if (tool == "blush-powder") {
        for (int i = 0; i < 18; ++i) {
            // The distance jumps between 10 and 35 while the angle steps by 2.1, which spreads the
            // grains over about the 34 radius of the brush's tip without random numbers.
            const double a = i * 2.1, r = 10 + (i * 7) % 26;
            ellipse(cr, tip.x + std::cos(a) * r, tip.y + std::sin(a) * r, 4, 4);
            fillOnly(cr, withAlpha(hex("#ff6f91"), 0.8));
        }
    }
}

// Makes one unit a canvas pixel, as Canvas does, but without the body mapping. It multiplies the
// current scale, so a recipe calls it once, before drawing.
void pixels(Frame& f) { cairo_scale(f.cr, f.w / f.entry->width, f.h / f.entry->height); }

void trayTool(Frame& f) {
    pixels(f);
    drawTool(f.cr, f.text("tool"), f.entry->width, f.entry->height, false);
}

void handTool(Frame& f) {
    pixels(f);
    drawTool(f.cr, f.text("tool"), f.entry->width, f.entry->height, true);
}

// The eraser: an opaque dot on the tool's tip, nothing elsewhere.
void stamp(Frame& f) {
    pixels(f);
    const Tip tip = tipOf(f.text("tool"));
    softSpot(f.cr, {tip.x, tip.y}, tip.rx, tip.ry, palette::white);
    // The soft spot alone has already thinned to 85% at 0.65 of its radius. This solid ellipse
    // makes the inner three quarters fully opaque and leaves a soft rim outside it.
    ellipse(f.cr, tip.x, tip.y, tip.rx * 0.75, tip.ry * 0.75);
    fillOnly(f.cr, palette::white);
}

}  // namespace

// The names are the keys by which manifest entries ask for a recipe. Renaming one here without the
// manifest makes each picture that uses it fail with a "no recipe" error.
void addMakeUpRecipes(RecipeRegistry& registry) {
    registry.add("makeup-body", body);
    registry.add("makeup-hair", hair);
    registry.add("makeup-brow", brow);
    registry.add("makeup-dirt", dirt);
    registry.add("makeup-dirt-hint", dirtHint);
    registry.add("makeup-eye-dirt", eyeDirt);
    registry.add("makeup-eye-hint", eyeHint);
    registry.add("makeup-closed-eyes", closedEyes);
    registry.add("makeup-shadow", shadow);
    registry.add("makeup-lashes", lashes);
    registry.add("makeup-liner", liner);
    registry.add("makeup-blush", blush);
    registry.add("makeup-lips", lips);
    registry.add("makeup-clear", clear);
    registry.add("makeup-room", room);
    registry.add("makeup-curtain", roomCurtain);
    registry.add("makeup-banner", banner);
    registry.add("makeup-bar", bar);
    registry.add("makeup-tray-tool", trayTool);
    registry.add("makeup-hand-tool", handTool);
    registry.add("makeup-stamp", stamp);
}

}  // namespace assetgen
