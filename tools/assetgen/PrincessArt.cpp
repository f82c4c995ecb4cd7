/*
 * Paints a girl with cairo, sizing most parts as fractions of the head radius r so that they keep
 * their fit. drawPrincessFigure derives r and the head, neck and shoulder heights from a box, then
 * calls the part painters from back to front: back hair, arms, neck, gown, head. drawPrincessHead
 * in turn calls drawFaceFeatures. Later shapes cover earlier ones, so the order of calls decides
 * what is seen.
 */
#include "PrincessArt.h"

#include <algorithm>
#include <cmath>

#include "Shapes.h"
#include "StyleLooks.h"

namespace assetgen {

void drawHairBack(cairo_t* cr, double cx, double cy, double r, const PrincessLook& look) {
    if (look.turban) return;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - r * 1.05, cy);
    cairo_curve_to(cr, cx - r * 1.25, cy + r * 1.2, cx - r * 1.15, cy + r * 2.0, cx - r * 0.7, cy + r * 2.3);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 2.3);
    cairo_curve_to(cr, cx + r * 1.15, cy + r * 2.0, cx + r * 1.25, cy + r * 1.2, cx + r * 1.05, cy);
    // Going from 0 to pi with falling angles leads over the crown, as y points down; cairo_arc
    // would take the way under the chin.
    cairo_arc_negative(cr, cx, cy, r * 1.05, 0, M_PI);
    cairo_close_path(cr);
    fillSoft(cr, look.hair, r * 0.05);
}

void drawFaceFeatures(cairo_t* cr, double cx, double cy, double r, const PrincessLook& look) {
    const double ex = r * 0.38, ey = cy + r * 0.08;
    for (int side = -1; side <= 1; side += 2) {
        const double x = cx + side * ex;
        if (look.closedEyes) {
            cairo_new_sub_path(cr);
            // With y pointing down, angles 0.2 to pi - 0.2 pass the bottom of the circle, so the
            // shut lid curves downwards. The new sub-path keeps cairo from joining an earlier
            // current point to the arc with a line.
            cairo_arc(cr, x, ey - r * 0.02, r * 0.15, 0.2, M_PI - 0.2);
            strokeOnly(cr, palette::ink, r * 0.05);
        } else {
            ellipse(cr, x, ey, r * 0.15, r * 0.2);
            fillOnly(cr, palette::ink);
            ellipse(cr, x, ey + r * 0.04, r * 0.1, r * 0.12);
            fillOnly(cr, eyeColour(0));  // her own eye colour, look 0 of the styling table
            // Offset to the left on both eyes, not mirrored by side, so the light seems to come
            // from one direction.
            ellipse(cr, x - r * 0.05, ey - r * 0.07, r * 0.05, r * 0.06);
            fillOnly(cr, palette::white);
            // Lashes: a little flick at the outer corner.
            cairo_move_to(cr, x + side * r * 0.12, ey - r * 0.14);
            cairo_line_to(cr, x + side * r * 0.22, ey - r * 0.22);
            strokeOnly(cr, palette::ink, r * 0.035);
        }
        ellipse(cr, cx + side * r * 0.58, cy + r * 0.38, r * 0.14, r * 0.08);
        fillOnly(cr, withAlpha(palette::blush, 0.75));
        // Brows.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, ey - r * 0.12, r * 0.18, M_PI * 1.2, M_PI * 1.8);
        strokeOnly(cr, darker(look.hair, 0.8), r * 0.035);
    }
    // Smile.
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy + r * 0.42, r * 0.16, 0.35, M_PI - 0.35);
    strokeOnly(cr, palette::rose, r * 0.05);
}

void drawPrincessHead(cairo_t* cr, double cx, double cy, double r, const PrincessLook& look) {
    // Ears, then the face.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, cx + side * r * 0.95, cy + r * 0.15, r * 0.16, r * 0.2);
        fillSoft(cr, palette::skin, r * 0.03);
    }
    ellipse(cr, cx, cy + r * 0.05, r * 0.95, r * 0.92);
    fillSoft(cr, look.faceMask ? hex("#b8e6a8") : palette::skin, r * 0.04);
    drawFaceFeatures(cr, cx, cy, r, look);
    // The towel takes the place of bangs and tiara, and drawHairBack skips the long hair on the
    // same flag; keep the two tests in step.
    if (look.turban) {
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx - r * 1.0, cy - r * 0.2);
        cairo_curve_to(cr, cx - r * 1.2, cy - r * 1.4, cx + r * 1.2, cy - r * 1.4, cx + r * 1.0, cy - r * 0.2);
        cairo_curve_to(cr, cx + r * 0.5, cy - r * 0.5, cx - r * 0.5, cy - r * 0.5, cx - r * 1.0, cy - r * 0.2);
        fillSoft(cr, palette::white, r * 0.05);
        cairo_move_to(cr, cx - r * 0.7, cy - r * 0.75);
        cairo_curve_to(cr, cx - r * 0.2, cy - r * 0.45, cx + r * 0.3, cy - r * 0.9, cx + r * 0.8, cy - r * 0.6);
        strokeOnly(cr, palette::grey, r * 0.05);
        return;
    }
    // Bangs: a swoop of hair over the forehead.
    cairo_new_sub_path(cr);
    // Half circle over the crown from left to right; the two curves then return along the fringe
    // to its start at cx - 1.02 r.
    cairo_arc(cr, cx, cy, r * 1.02, M_PI * 1.0, M_PI * 2.0);
    cairo_curve_to(cr, cx + r * 0.9, cy - r * 0.3, cx + r * 0.4, cy - r * 0.55, cx + r * 0.1, cy - r * 0.4);
    cairo_curve_to(cr, cx - r * 0.3, cy - r * 0.6, cx - r * 0.8, cy - r * 0.4, cx - r * 1.02, cy);
    cairo_close_path(cr);
    fillSoft(cr, look.hair, r * 0.04);
    // Tiara.
    polygon(cr, {cx - r * 0.42, cy - r * 0.88, cx - r * 0.3, cy - r * 1.22, cx - r * 0.14, cy - r * 0.98, cx,
                 cy - r * 1.32, cx + r * 0.14, cy - r * 0.98, cx + r * 0.3, cy - r * 1.22, cx + r * 0.42,
                 cy - r * 0.88});
    const TrimColours tiara = trimColours(HairTrim::Tiara);
    fillSoft(cr, tiara.main, r * 0.035);
    ellipse(cr, cx, cy - r * 1.08, r * 0.07, r * 0.07);
    fillOnly(cr, tiara.accent);
}

void drawGown(cairo_t* cr, double cx, double top, double bottom, double halfWidth, Rgba dress) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - halfWidth * 0.32, top);
    cairo_line_to(cr, cx + halfWidth * 0.32, top);
    cairo_curve_to(cr, cx + halfWidth * 0.4, top + (bottom - top) * 0.4, cx + halfWidth, bottom - (bottom - top) * 0.2,
                   cx + halfWidth, bottom);
    // Both control points lie 5% of the height below bottom, so the hem sags by three quarters of
    // that: top 100 and bottom 200 put its lowest point at 203.75, before the outline.
    cairo_curve_to(cr, cx + halfWidth * 0.4, bottom + (bottom - top) * 0.05, cx - halfWidth * 0.4,
                   bottom + (bottom - top) * 0.05, cx - halfWidth, bottom);
    cairo_curve_to(cr, cx - halfWidth, bottom - (bottom - top) * 0.2, cx - halfWidth * 0.4, top + (bottom - top) * 0.4,
                   cx - halfWidth * 0.32, top);
    cairo_close_path(cr);
    fillSoft(cr, dress, halfWidth * 0.04);
    // A frill and a few dots.
    for (int i = -2; i <= 2; ++i) {
        ellipse(cr, cx + i * halfWidth * 0.3, bottom - (bottom - top) * 0.12, halfWidth * 0.05, halfWidth * 0.05);
        fillOnly(cr, lighter(dress, 0.6));
    }
    // Waist ribbon.
    roundedRect(cr, cx - halfWidth * 0.34, top + (bottom - top) * 0.06, halfWidth * 0.68, (bottom - top) * 0.07,
                halfWidth * 0.05);
    fillOnly(cr, darker(dress, 0.85));
}

void drawArm(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness, Rgba sleeve) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    // This darker stroke is 2 units wider than the skin stroke above it, which leaves a rim of 1
    // unit on each side whatever the thickness. The sleeve later covers the first 30% from (x0,
    // y0), so the shoulder end must be passed first.
    strokeOnly(cr, darker(palette::skin, 0.85), thickness + 2);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    strokeOnly(cr, palette::skin, thickness);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x0 + (x1 - x0) * 0.3, y0 + (y1 - y0) * 0.3);
    strokeOnly(cr, sleeve, thickness * 1.25);
}

void drawPrincessFigure(cairo_t* cr, double x, double y, double w, double h, const PrincessLook& look) {
    const double cx = x + w / 2;
    // The smaller share wins, so both narrow and low boxes limit the head: 80 by 160 gives min(24,
    // 27.2) = 24.
    const double r = std::min(w * 0.3, h * 0.17);
    // The tiara's points reach 1.32 r above the head centre, so 1.35 r keeps them inside the box:
    // with y = 0 and r = 24 the centre is at 32.4 and the highest point at 0.72.
    const double headY = y + r * 1.35;
    const double neck = headY + r * 0.9;
    drawHairBack(cr, cx, headY, r, look);
    const double shoulder = neck + r * 0.2;
    drawArm(cr, cx - r * 0.5, shoulder + r * 0.1, cx - r * 0.95, shoulder + r * 1.3, r * 0.22, look.dress);
    if (look.armUp) {
        drawArm(cr, cx + r * 0.5, shoulder + r * 0.1, cx + r * 1.0, shoulder - r * 0.6, r * 0.22, look.dress);
    } else {
        drawArm(cr, cx + r * 0.5, shoulder + r * 0.1, cx + r * 0.95, shoulder + r * 1.3, r * 0.22, look.dress);
    }
    roundedRect(cr, cx - r * 0.12, neck - r * 0.2, r * 0.24, r * 0.4, r * 0.1);
    fillOnly(cr, palette::skin);
    // Painted after the arms so that the bodice covers their shoulder ends. With w = 80 and r = 24
    // the half width is min(38, 38.4) = 38.
    drawGown(cr, cx, shoulder, y + h - r * 0.1, std::min(w / 2 * 0.95, r * 1.6), look.dress);
    drawPrincessHead(cr, cx, headY, r, look);
}

}  // namespace assetgen
