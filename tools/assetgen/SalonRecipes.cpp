// The hair salon: the princess without her hair (the strands grow on her scalp), the strand
// pictures of each style with their flutter frames, the panel's tools, the colour bottles, the
// bubbles and the probe. Strands are drawn pale so the game's tint gives them their colour.
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// The salon face in layout coordinates; sizes in layout units.
constexpr double kFaceX = 514, kFaceY = 470, kFaceHalfW = 120, kFaceHalfH = 150;
// Layout y grows upwards: the brows at 533 lie above the eyes at 484, and the mouth at 360 below
// them. Frame::design turns such a point into picture coordinates, where y grows downwards.
constexpr double kEyeY = 484, kEyeLeftX = 448, kEyeRightX = 575, kEyeHalfW = 30, kEyeHalfH = 22;
constexpr double kBrowY = 533, kNoseY = 420, kMouthY = 360;
// The scalp under the hairline (the strands' roots lie on its rim).
constexpr double kScalpX = 514, kScalpY = 560, kScalpHalfW = 136, kScalpHalfH = 128;
const Rgba kPaleHair = hex("#fff6e4");

// The centre goes through the frame's own mapping, while the half sizes are just scaled by the
// static dx and dy. The ellipse is left as a path for the caller to paint.
void designEllipse(const Frame& f, double x, double y, double halfW, double halfH) {
    const Point c = f.design(x, y);
    ellipse(f.cr, c.x, c.y, Frame::dx(halfW), Frame::dy(halfH));
}

// Takes layout units and hands picture units to the shared almond; the bulge stays at the default
// 1.3, so both lids curve alike.
void almond(const Frame& f, double x, double y, double halfW, double halfH) {
    assetgen::almond(f.cr, f.design(x, y), Frame::dx(halfW), Frame::dy(halfH));
}

// --- The princess -----------------------------------------------------------------------------

void body(Frame& f) {
    // Painted from back to front, since later shapes hide earlier ones. The neck point is at 470 -
    // 150 * 0.95 = 327.5, just above the chin at 320, so the face covers the top of the neck.
    cairo_t* cr = f.cr;
    // A salon cape over the shoulders.
    const Point neck = f.design(kFaceX, kFaceY - kFaceHalfH * 0.95);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, neck.x - Frame::dx(220), f.h);
    cairo_curve_to(cr, neck.x - Frame::dx(215), neck.y + 30, neck.x - Frame::dx(120), neck.y + 8, neck.x, neck.y + 8);
    cairo_curve_to(cr, neck.x + Frame::dx(120), neck.y + 8, neck.x + Frame::dx(215), neck.y + 30, neck.x + Frame::dx(220), f.h);
    cairo_close_path(cr);
    fillSoft(cr, palette::lilac, 2);
    for (int i = -2; i <= 2; ++i) {
        ellipse(cr, neck.x + i * Frame::dx(70), neck.y + 60, 5, 5);
        fillOnly(cr, withAlpha(palette::white, 0.7));
    }
    roundedRect(cr, neck.x - Frame::dx(36), neck.y - 22, Frame::dx(72), 32, 8);
    fillSoft(cr, darker(palette::skin, 0.96), 1.5);
    // Scalp: a hair-coloured cap so the gaps between strands read as hair.
    designEllipse(f, kScalpX, kScalpY, kScalpHalfW, kScalpHalfH);
    fillSoft(cr, hex("#e8c878"), 1.5);
    // The ears are centred 117.6 units to each side of the face's middle. The face, with a half
    // width of 120, is drawn next and hides their inner halves.
    for (int side = -1; side <= 1; side += 2) {
        designEllipse(f, kFaceX + side * kFaceHalfW * 0.98, kEyeY - 20, 16, 34);
        fillSoft(cr, palette::skin, 1.5);
    }
    designEllipse(f, kFaceX, kFaceY, kFaceHalfW, kFaceHalfH);
    fillSoft(cr, palette::skin, 2);
    // The eye whites and irises lie under the body: the face has holes there.
    cairo_save(cr);
    // CLEAR erases what the path covers, whatever the source colour, so it must follow the face
    // fill. Without the restore the nose, mouth and cheeks would be erased instead of painted.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    // Both openings gather in one path, because almond just adds to it, and a single fill clears
    // them together. They measure 28 by 20 in half sizes against 30 by 22 for the eye whites, so
    // the skin overlaps the edge of the white.
    for (double x : {kEyeLeftX, kEyeRightX}) almond(f, x, kEyeY, kEyeHalfW - 2, kEyeHalfH - 2);
    cairo_fill(cr);
    cairo_restore(cr);
    const Point nose = f.design(kFaceX, kNoseY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, nose.x, nose.y - 2, 5, 0.3, M_PI - 0.3);
    strokeOnly(cr, darker(palette::skin, 0.8), 1.8);
    const Point mouth = f.design(kFaceX, kMouthY);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, mouth.x - 16, mouth.y - 3);
    // The lower edge goes out and the upper edge comes back to the same corner. In the middle they
    // lie 5.25 and 0 units below the mouth point, which leaves a thin crescent.
    cairo_curve_to(cr, mouth.x - 8, mouth.y + 8, mouth.x + 8, mouth.y + 8, mouth.x + 16, mouth.y - 3);
    cairo_curve_to(cr, mouth.x + 8, mouth.y + 1, mouth.x - 8, mouth.y + 1, mouth.x - 16, mouth.y - 3);
    fillSoft(cr, palette::rose, 1);
    for (int side = -1; side <= 1; side += 2) {
        designEllipse(f, kFaceX + side * 70, kMouthY + 50, 26, 16);
        fillOnly(cr, withAlpha(palette::blush, 0.6));
    }
}

void characterPart(Frame& f) {
    cairo_t* cr = f.cr;
    // One call draws one part; a name that matches no branch draws nothing. The iris is centred in
    // its own frame, while the other parts use the layout positions, so that they line up with the
    // holes in the body.
    const std::string part = f.text("part", "body");
    if (part == "body") {
        body(f);
    } else if (part == "eye-white") {
        for (double x : {kEyeLeftX, kEyeRightX}) {
            almond(f, x, kEyeY, kEyeHalfW, kEyeHalfH);
            fillSoft(cr, palette::white, 1.2);
        }
    } else if (part == "iris") {
        const double r = std::min(f.w, f.h) / 2 * 0.9;
        ellipse(cr, f.w / 2, f.h / 2, r, r);
        fillSoft(cr, hex("#3f8fd8"), 1);
        ellipse(cr, f.w / 2, f.h / 2, r * 0.5, r * 0.5);
        fillOnly(cr, palette::ink);
        ellipse(cr, f.w / 2 - r * 0.35, f.h / 2 - r * 0.35, r * 0.28, r * 0.28);
        fillOnly(cr, palette::white);
    } else if (part == "brows") {
        for (int side = -1; side <= 1; side += 2) {
            // Multiplying by `side` mirrors the curve, which starts at the end near the nose. The
            // left brow runs from 448 + 34 = 482 to 414 in layout x.
            const Point c = f.design(side < 0 ? kEyeLeftX : kEyeRightX, kBrowY);
            cairo_move_to(cr, c.x - side * Frame::dx(34), c.y + 3);
            cairo_curve_to(cr, c.x - side * 10, c.y - 5, c.x + side * 6, c.y - 5, c.x + side * Frame::dx(34), c.y + 2);
            strokeOnly(cr, palette::brown, 3);
        }
    } else if (part == "liner") {
        for (double x : {kEyeLeftX, kEyeRightX}) {
            almond(f, x, kEyeY, kEyeHalfW, kEyeHalfH);
            strokeOnly(cr, palette::ink, 1.4);
        }
    } else if (part == "lashes" || part == "closed-eyes") {
        const bool closed = part == "closed-eyes";
        for (int side = -1; side <= 1; side += 2) {
            const Point c = f.design(side < 0 ? kEyeLeftX : kEyeRightX, kEyeY);
            const double hw = Frame::dx(kEyeHalfW), hh = Frame::dy(kEyeHalfH);
            if (closed) {
                // A skin-coloured lid, one unit larger than the eye white, covers the open eye
                // before the lash line is drawn.
                almond(f, side < 0 ? kEyeLeftX : kEyeRightX, kEyeY, kEyeHalfW + 1, kEyeHalfH + 1);
                fillOnly(cr, palette::skin);
            }
            cairo_move_to(cr, c.x - hw, c.y);
            if (closed) {
                cairo_curve_to(cr, c.x - hw * 0.5, c.y + hh * 0.9, c.x + hw * 0.5, c.y + hh * 0.9, c.x + hw, c.y);
            } else {
                // These are the control points of the almond's upper edge, so the open lash line
                // follows the rim of the eye. The closed one bends downwards instead.
                cairo_curve_to(cr, c.x - hw * 0.6, c.y - hh * 1.3, c.x + hw * 0.6, c.y - hh * 1.3, c.x + hw, c.y);
            }
            strokeOnly(cr, palette::ink, 2.4);
            for (int i = 0; i < 3; ++i) {
                // The lashes sit at 0.35, 0.65 and 0.95 of the half width towards the outer
                // corner, their roots nearing the eye's middle line as the lid does. Each flicks 3
                // units out and 4 up, or 4 down when closed.
                const double x = c.x + side * hw * (0.35 + 0.3 * i);
                const double y = closed ? c.y + hh * (0.55 - 0.2 * i) : c.y - hh * (0.85 - 0.25 * i);
                cairo_move_to(cr, x, y);
                cairo_line_to(cr, x + side * 3, y + (closed ? 4 : -4));
                strokeOnly(cr, palette::ink, 1.6);
            }
        }
    }
}

// --- Strands ----------------------------------------------------------------------------------

// One lock, root at the bottom (anchor 4 % up), tip at the top; `bend` leans it for the flutter.
void strand(Frame& f) {
    cairo_t* cr = f.cr;
    const std::string style = f.text("style", "straight");
    const int frame = static_cast<int>(f.number("frame", 1));
    const double w = f.w, h = f.h;
    const double root = h * 0.96, top = h * 0.02;
    // Only frame 2 leans. The square of t in centreAt keeps the root still and moves the tip most:
    // 0.045 of the width halfway up, 0.18 at the tip.
    const double bend = frame == 2 ? w * 0.18 : 0;
    const int steps = 48;
    auto centreAt = [&](double t) {  // t = 0 at the root, 1 at the tip
        double x = w / 2 + bend * t * t;
        // The swing grows from zero at the root to full size at t = 0.25, so the root stays
        // centred even when frame 2 shifts the wave's phase. A curl makes 4.5 waves over its
        // length and a soft curl 2; other styles stay straight.
        if (style == "curl") x += std::sin(t * 9 * M_PI + (frame == 2 ? 0.9 : 0)) * w * 0.26 * std::min(1.0, t * 4);
        if (style == "soft-curl") x += std::sin(t * 4 * M_PI + (frame == 2 ? 0.7 : 0)) * w * 0.2 * std::min(1.0, t * 3);
        return Point{x, root - (root - top) * t};
    };
    // Tapers to a quarter of the root width: from 0.2 to 0.05 of the frame for a curl, whose
    // narrower lock leaves room for its wider swing, and from 0.3 to 0.075 otherwise.
    auto halfWidth = [&](double t) { return w * (style == "curl" ? 0.2 : 0.3) * (1 - 0.75 * t); };
    cairo_new_sub_path(cr);
    // Up the left side in 49 samples. The cast matters: i / steps in integers would stay 0 until
    // the last one.
    for (int i = 0; i <= steps; ++i) {
        const double t = static_cast<double>(i) / steps;
        const Point c = centreAt(t);
        if (i == 0) cairo_move_to(cr, c.x - halfWidth(t), c.y);
        else cairo_line_to(cr, c.x - halfWidth(t), c.y);
    }
    // Back down the right side in reverse order, so both sides form one closed outline without a
    // line crossing the lock.
    for (int i = steps; i >= 0; --i) {
        const double t = static_cast<double>(i) / steps;
        const Point c = centreAt(t);
        cairo_line_to(cr, c.x + halfWidth(t), c.y);
    }
    cairo_close_path(cr);
    fillSoft(cr, kPaleHair, 0.8);
    // Two fine lines of shine along the lock.
    for (double offset : {-0.35, 0.3}) {
        for (int i = 0; i <= steps; ++i) {
            // The shine stops at 85 % of the length. Its offset is a share of the half width, so
            // the two lines draw together as the lock narrows.
            const double t = static_cast<double>(i) / steps * 0.85;
            const Point c = centreAt(t);
            const double x = c.x + offset * halfWidth(t);
            if (i == 0) cairo_move_to(cr, x, c.y);
            else cairo_line_to(cr, x, c.y);
        }
        strokeOnly(cr, withAlpha(hex("#d8c8b0"), 0.9), 0.7);
    }
}

// --- Tools ------------------------------------------------------------------------------------

void bottleShape(cairo_t* cr, double w, double h, Rgba body, Rgba cap, const char* word) {
    roundedRect(cr, w * 0.2, h * 0.3, w * 0.6, h * 0.65, w * 0.16);
    fillSoft(cr, body, 1.5);
    roundedRect(cr, w * 0.34, h * 0.08, w * 0.32, h * 0.24, w * 0.06);
    fillSoft(cr, cap, 1.2);
    gloss(cr, w * 0.5, h * 0.6, w * 0.25, h * 0.28);
    caption(cr, word, w / 2, h * 0.68, h * 0.1, darker(body, 0.45));
}

void tool(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    // Draws the one tool named by the parameter; an unknown name leaves the frame as it was.
    const std::string which = f.text("tool", "shampoo");
    if (which == "shampoo") {
        bottleShape(cr, w, h, palette::pink, palette::rose, "Shampoo");
    } else if (which == "hair-oil") {
        bottleShape(cr, w, h, palette::gold, palette::brown, "Oil");
        cairo_move_to(cr, w * 0.5, h * 0.08);
        cairo_line_to(cr, w * 0.5, 0);
        strokeOnly(cr, palette::brown, 2);
    } else if (which == "towel") {
        roundedRect(cr, w * 0.1, h * 0.2, w * 0.8, h * 0.6, h * 0.1);
        fillSoft(cr, palette::sky, 1.5);
        for (int i = 1; i <= 2; ++i) {
            cairo_move_to(cr, w * 0.1, h * (0.2 + 0.2 * i));
            cairo_line_to(cr, w * 0.9, h * (0.2 + 0.2 * i));
            strokeOnly(cr, palette::white, 2.5);
        }
    } else if (which == "shower") {
        const double r = std::min(w, h) * 0.3;
        // Offsets in units of r keep the handle at the same angle and joined to the head, whatever
        // the frame's proportions.
        cairo_move_to(cr, w * 0.38 + r * 0.6, h * 0.55 - r * 0.5);
        cairo_line_to(cr, w * 0.38 + r * 1.6, h * 0.55 - r * 1.6);
        strokeOnly(cr, palette::grey, r * 0.5);
        cairo_new_sub_path(cr);
        cairo_arc(cr, w * 0.38, h * 0.55, r, M_PI, 2 * M_PI);
        cairo_close_path(cr);
        fillSoft(cr, palette::sky, 1.5);
        for (int i = -2; i <= 2; ++i) {
            ellipse(cr, w * 0.38 + i * r * 0.36, h * 0.55 + r * 0.3 + std::abs(i) * 2, 1.6, 2.6);
            fillOnly(cr, palette::blue);
        }
    } else if (which == "comb") {
        roundedRect(cr, w * 0.08, h * 0.2, w * 0.84, h * 0.25, h * 0.08);
        fillSoft(cr, palette::violet, 1.5);
        for (int i = 0; i < 14; ++i) {
            // The teeth start every 0.056 and are 0.03 wide; the last one ends at 0.878, inside
            // the back that ends at 0.92.
            const double x = w * (0.12 + i * 0.056);
            roundedRect(cr, x, h * 0.42, w * 0.03, h * 0.42, 1);
            fillOnly(cr, palette::violet);
        }
    } else if (which == "dryer") {
        ellipse(cr, w * 0.38, h * 0.35, w * 0.26, h * 0.28);
        fillSoft(cr, palette::pink, 1.5);
        roundedRect(cr, w * 0.55, h * 0.22, w * 0.38, h * 0.26, h * 0.05);
        fillSoft(cr, palette::rose, 1.5);
        roundedRect(cr, w * 0.3, h * 0.55, w * 0.16, h * 0.42, w * 0.05);
        fillSoft(cr, palette::rose, 1.5);
        ellipse(cr, w * 0.38, h * 0.35, w * 0.1, h * 0.1);
        fillSoft(cr, palette::white, 1);
    } else if (which == "scissors") {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, w * 0.5, h * 0.55);
            cairo_line_to(cr, w * (0.5 + side * 0.32), h * 0.05);
            strokeOnly(cr, palette::grey, w * 0.06);
            ellipse(cr, w * (0.5 + side * 0.22), h * 0.8, w * 0.14, h * 0.13);
            strokeOnly(cr, palette::rose, w * 0.05);
        }
        ellipse(cr, w * 0.5, h * 0.55, 2.5, 2.5);
        fillOnly(cr, palette::ink);
    } else if (which == "trimmer") {
        roundedRect(cr, w * 0.25, h * 0.2, w * 0.5, h * 0.75, w * 0.2);
        fillSoft(cr, palette::blue, 1.5);
        roundedRect(cr, w * 0.2, h * 0.06, w * 0.6, h * 0.16, 2);
        fillSoft(cr, palette::grey, 1.2);
        ellipse(cr, w * 0.5, h * 0.55, w * 0.1, w * 0.1);
        fillSoft(cr, palette::white, 1);
    } else if (which == "razor") {
        roundedRect(cr, w * 0.05, h * 0.55, w * 0.6, h * 0.2, h * 0.1);
        fillSoft(cr, palette::mint, 1.5);
        roundedRect(cr, w * 0.62, h * 0.2, w * 0.2, h * 0.7, 3);
        fillSoft(cr, palette::grey, 1.5);
        cairo_move_to(cr, w * 0.85, h * 0.22);
        cairo_line_to(cr, w * 0.85, h * 0.88);
        strokeOnly(cr, palette::white, 1.5);
    } else if (which == "straightener") {
        for (int side = -1; side <= 1; side += 2) {
            // The arms are centred at 0.33 and 0.67 and are 0.2 high, which leaves a gap from 0.43
            // to 0.57. The grip drawn afterwards spans 0.3 to 0.7 and ties them together.
            roundedRect(cr, w * 0.05, h * (0.5 + side * 0.17) - h * 0.1, w * 0.9, h * 0.2, h * 0.08);
            fillSoft(cr, side < 0 ? palette::violet : palette::lilac, 1.5);
        }
        roundedRect(cr, w * 0.62, h * 0.3, w * 0.3, h * 0.4, h * 0.08);
        fillSoft(cr, palette::ink, 1);
    } else if (which == "curler" || which == "soft-curler") {
        const bool soft = which == "soft-curler";
        roundedRect(cr, w * 0.05, h * 0.38, w * 0.5, h * 0.24, h * 0.12);
        fillSoft(cr, soft ? palette::mint : palette::gold, 1.5);
        roundedRect(cr, w * 0.55, h * 0.3, w * 0.4, h * 0.4, h * 0.1);
        fillSoft(cr, palette::rose, 1.5);
        if (soft) {
            for (int i = 0; i < 5; ++i) {
                // The loops reach 0.22 above and below the rod's centre line, past the rod's own
                // 0.12, so they read as coils around it.
                ellipse(cr, w * (0.1 + i * 0.1), h * 0.5, w * 0.04, h * 0.22);
                strokeOnly(cr, palette::white, 1.2);
            }
        }
    } else if (which == "shampoo-hand") {
        // A hand cupping foam, the palm facing down over the hair.
        roundedRect(cr, w * 0.2, h * 0.3, w * 0.6, h * 0.55, w * 0.2);
        fillSoft(cr, palette::skin, 1.5);
        for (int i = 0; i < 4; ++i) {
            roundedRect(cr, w * (0.22 + i * 0.15), h * 0.08, w * 0.12, h * 0.35, w * 0.06);
            fillSoft(cr, palette::skin, 1.2);
        }
        for (int i = 0; i < 5; ++i) {
            ellipse(cr, w * (0.2 + i * 0.15), h * 0.86, w * 0.1, w * 0.1);
            fillSoft(cr, withAlpha(palette::white, 0.9), 0.8);
        }
    }
}

// Color_Bottle_Part2: the paint inside (pale, tinted by the game); Part1: the glass over it.
void colourBottle(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    // The paint, 0.2 to 0.8 by 0.4 to 0.95, lies inside the glass, 0.16 to 0.84 by 0.3 to 0.98.
    // The glass body is outlined but not filled, so the paint shows through it.
    if (f.text("part") == "colour") {
        roundedRect(cr, w * 0.2, h * 0.4, w * 0.6, h * 0.55, w * 0.16);
        fillOnly(cr, hex("#f4f4f4"));
        return;
    }
    roundedRect(cr, w * 0.16, h * 0.3, w * 0.68, h * 0.68, w * 0.2);
    strokeOnly(cr, withAlpha(palette::white, 0.95), 2);
    roundedRect(cr, w * 0.36, h * 0.04, w * 0.28, h * 0.28, w * 0.06);
    fillSoft(cr, palette::grey, 1.2);
    ellipse(cr, w * 0.34, h * 0.55, w * 0.06, h * 0.12);
    fillOnly(cr, withAlpha(palette::white, 0.7));
}

void bubble(Frame& f) {
    const double r = std::min(f.w, f.h) / 2 * 0.9;
    ellipse(f.cr, f.w / 2, f.h / 2, r, r);
    fillOnly(f.cr, hex("#ffffffb0"));
    // The ellipse is built again because fillOnly clears the path.
    ellipse(f.cr, f.w / 2, f.h / 2, r, r);
    strokeOnly(f.cr, hex("#b8dcf4"), 1);
    ellipse(f.cr, f.w / 2 - r * 0.4, f.h / 2 - r * 0.4, r * 0.22, r * 0.16);
    fillOnly(f.cr, palette::white);
}

// The probe: never seen (under the background); its size sets the tools' hit area.
void probeDot(Frame& f) {
    const double r = std::min(f.w, f.h) / 2;
    ellipse(f.cr, f.w / 2, f.h / 2, r, r);
    fillOnly(f.cr, hex("#000000"));
}

void sprayPuff(Frame& f) {
    const double r = std::min(f.w, f.h) / 2;
    // Alpha falls from 0.95 at the centre to 0 at r. Past r a cairo gradient keeps its last stop,
    // so painting the whole frame leaves the corners untouched. The context holds its own
    // reference to the pattern, so it can be released right after painting.
    cairo_pattern_t* p = cairo_pattern_create_radial(f.w / 2, f.h / 2, 0, f.w / 2, f.h / 2, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(f.cr, p);
    cairo_paint(f.cr);
    cairo_pattern_destroy(p);
}

}  // namespace

// The tools share the entry "salon-tool" and pick their shape by parameter, which keeps them from
// replacing the room props' "comb" and "scissors" in the same map.
void addSalonRecipes(RecipeRegistry& registry) {
    registry.add("salon-character", characterPart);
    registry.add("hair-strand", strand);
    registry.add("salon-tool", tool);
    registry.add("colour-bottle", colourBottle);
    registry.add("shampoo-bubble", bubble);
    registry.add("probe-dot", probeDot);
    registry.add("spray-puff", sprayPuff);
}

}  // namespace assetgen
