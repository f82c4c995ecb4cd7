// The dress-up princess's hair, from the styling stage's look table: the colour, cut, ornament and
// back part of hair number n are the ones the styling picture of n shows, drawn at this stage's
// size around the face centre.
#include <cmath>

#include "DressUpArt.h"
#include "Shapes.h"
#include "StyleLooks.h"

namespace assetgen {
namespace {

// Most shapes below are multiples of this radius, so they follow the head's size; small details
// such as curls and rims are in fixed points.
const double R = kDressUpHeadR;

// How far below the face centre the back part falls.
double backLength(HairCut cut) {
    // With R = 33, the longest value, 125, is about 3.8 head radii. The hem drawn by backMass sags
    // a few points below this.
    switch (cut) {
        case HairCut::Braid: return 80;   // the braid itself falls in front
        case HairCut::Curly: return 105;
        case HairCut::Wavy: return 115;
        default: return 125;
    }
}

// Builds one closed outline: over the crown from left to right, down the right side, along the hem
// to the left and back up. The last curve has to end at (-1.13R, 0), where the arc began.
void backMass(cairo_t* cr, const HairStyle& h) {
    const double L = backLength(h.cut), W = R * (h.cut == HairCut::Curly ? 1.75 : 1.45);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, R * 1.13, M_PI, 2 * M_PI);
    if (h.cut == HairCut::Wavy || h.cut == HairCut::Curly) {
        const int waves = h.cut == HairCut::Curly ? 7 : 5;
        cairo_curve_to(cr, R * 1.3, R * 0.5, W, L * 0.4, W * 0.9, L * 0.7);
        for (int i = 0; i < waves; ++i) {
            // The hem is cut into equal scallops from 0.9W to -0.9W. For wavy hair W is 47.85, so
            // five scallops are about 17.2 points wide each; curly hair gets seven of about 14.9.
            const double x0 = W * 0.9 - i * (W * 1.8 / waves), x1 = x0 - W * 1.8 / waves;
            // Odd scallops end a little higher, at 0.96L, so the hem looks uneven: 115 and 110.4
            // by turns for wavy hair.
            cairo_curve_to(cr, x0, L + 8, x1, L + 8, x1, L * (i % 2 ? 0.96 : 1.0));
        }
        cairo_curve_to(cr, -W, L * 0.4, -R * 1.3, R * 0.5, -R * 1.13, 0);
    } else {
        cairo_curve_to(cr, R * 1.25, R * 0.6, W, L * 0.5, W * 0.85, L);
        // The control points lie 6 below the ends, so the hem's middle falls 0.75 * 6 = 4.5 points
        // below L.
        cairo_curve_to(cr, W * 0.3, L + 6, -W * 0.3, L + 6, -W * 0.85, L);
        cairo_curve_to(cr, -W, L * 0.5, -R * 1.25, R * 0.6, -R * 1.13, 0);
    }
    cairo_close_path(cr);
    fillSoft(cr, h.colour, 1.4);
    if (h.cut == HairCut::Curly) {  // ringlets down both sides
        for (int i = 0; i < 4; ++i) {
            for (int side = -1; side <= 1; side += 2) {
                // Ringlets are 12 high and 16 apart, which leaves 4 points between them.
                ellipse(cr, side * W * 0.8, R * 0.9 + i * 16, 6.5, 6);
                fillSoft(cr, lighter(h.colour, 0.08), 1);
            }
        }
    }
    for (int i = -2; i <= 2; ++i) {  // a few strands
        cairo_move_to(cr, i * R * 0.35, R * 0.6);
        cairo_curve_to(cr, i * R * 0.45, L * 0.5, i * R * 0.3, L * 0.7, i * R * 0.4, L * 0.9);
    }
    // The strands are gathered into one path and stroked once, so the half-transparent colour
    // doesn't build up where they come close.
    strokeOnly(cr, withAlpha(darker(h.colour, 0.75), 0.5), 1);
}

// What stands out behind the crown: buns, a ponytail, pigtails.
void extras(cairo_t* cr, const HairStyle& h) {
    const Rgba c = h.colour;
    // Drawn before frontShapes, so the crown covers the roots of these pieces. Cuts that need
    // nothing extra fall through to the default.
    switch (h.cut) {
        case HairCut::Buns:
            for (int side = -1; side <= 1; side += 2) {
                ellipse(cr, side * R * 0.78, -R * 0.98, R * 0.46, R * 0.42);
                fillSoft(cr, c, 1.2);
            }
            break;
        case HairCut::Ponytail:  // tied at the right, falling beside the face
            cairo_new_sub_path(cr);
            cairo_move_to(cr, R * 0.6, -R * 0.95);
            cairo_curve_to(cr, R * 1.8, -R * 1.4, R * 2.0, R * 0.2, R * 1.5, R * 1.3);
            cairo_curve_to(cr, R * 1.4, R * 0.3, R * 1.2, -R * 0.5, R * 0.8, -R * 0.6);
            cairo_close_path(cr);
            fillSoft(cr, c, 1.2);
            break;
        case HairCut::Pigtails:
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, side * R * 0.95, -R * 0.3);
                // Multiplying x by side mirrors the shape, so both pigtails come from one set of
                // numbers.
                cairo_curve_to(cr, side * R * 1.9, -R * 0.1, side * R * 1.7, R * 1.5, side * R * 1.35, R * 1.9);
                cairo_curve_to(cr, side * R * 1.2, R * 1.2, side * R * 1.2, R * 0.4, side * R * 0.95, R * 0.2);
                cairo_close_path(cr);
                fillSoft(cr, c, 1.2);
                ellipse(cr, side * R * 1.05, -R * 0.15, 3.2, 3.2);
                fillOnly(cr, kHairTieColour);
            }
            break;
        default: break;
    }
}

// The crown over the head and what the cut keeps beside the face.
void frontShapes(cairo_t* cr, const HairStyle& h) {
    const Rgba c = h.colour;
    cairo_new_sub_path(cr);
    // The arc runs 0.08 pi past the horizontal at both ends, which brings the crown down to the
    // temples. The chord that closes it crosses the face, where drawDressUpHair clears it later.
    cairo_arc(cr, 0, -R * 0.05, R * 1.1, M_PI * 0.92, M_PI * 2.08);
    cairo_close_path(cr);
    fillSoft(cr, c, 1.3);
    // A back part takes priority over the cut: curly hair with one gets these locks instead of the
    // chin-length shape, and still gets the curls round the crown below.
    if (h.backPart) {  // long styles: locks in front of the shoulders
        for (int side = -1; side <= 1; side += 2) {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, side * R * 1.1, -R * 0.2);
            cairo_curve_to(cr, side * R * 1.3, R * 0.8, side * R * 1.25, R * 1.5, side * R * 1.05, R * 2.0);
            cairo_curve_to(cr, side * R * 0.9, R * 1.4, side * R * 0.85, R * 0.8, side * R * 0.88, R * 0.1);
            cairo_close_path(cr);
            fillSoft(cr, c, 1.2);
        }
    } else if (h.cut == HairCut::Bob || h.cut == HairCut::Curly) {  // to the chin
        // A solid shape across the whole face. The oval cleared later reaches down to 0.08R +
        // 0.98R = 1.06R and takes out the middle, which leaves hair at the sides.
        cairo_new_sub_path(cr);
        cairo_move_to(cr, -R * 1.1, -R * 0.1);
        cairo_curve_to(cr, -R * 1.25, R * 0.6, -R * 1.2, R * 1.05, -R * 0.75, R * 1.05);
        cairo_line_to(cr, R * 0.75, R * 1.05);
        cairo_curve_to(cr, R * 1.2, R * 1.05, R * 1.25, R * 0.6, R * 1.1, -R * 0.1);
        cairo_close_path(cr);
        fillSoft(cr, c, 1.3);
    } else if (h.cut == HairCut::Pixie) {  // tufts over the ears
        for (int side = -1; side <= 1; side += 2) {
            ellipse(cr, side * R * 0.95, R * 0.05, R * 0.25, R * 0.42);
            fillSoft(cr, c, 1.2);
        }
    }
    if (h.cut == HairCut::Curly) {  // curls all round the crown
        for (int i = 0; i < 9; ++i) {
            // Nine curls over eight gaps put i = 0 at 9 degrees on the left, i = 4 on top and i =
            // 8 at 171 degrees on the right.
            const double a = M_PI * (0.05 + 0.9 * i / 8.0);
            ellipse(cr, -std::cos(a) * R * 1.05, -R * 0.05 - std::sin(a) * R * 1.02, 5.5, 5.2);
            fillSoft(cr, lighter(c, 0.06), 1);
        }
    }
}

// A fringe over the forehead; wavy and pixie cuts sweep it to one side.
void bangs(cairo_t* cr, const HairStyle& h) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -R * 0.05, R * 0.95, M_PI * 1.05, M_PI * 1.95);
    if (h.cut == HairCut::Wavy || h.cut == HairCut::Pixie) {
        // The arc ends at the right temple, so this single curve sweeps back to the left one.
        cairo_curve_to(cr, R * 0.5, -R * 0.6, -R * 0.2, -R * 0.2, -R * 0.92, -R * 0.05);
    } else {
        for (int i = 0; i < 6; ++i) {
            // Six scallops of 0.3R go from 0.9R to -0.9R. Each dips towards -0.3R and rises to a
            // notch at -0.42R, which gives separate locks.
            const double x0 = R * 0.9 - i * R * 0.3, x1 = x0 - R * 0.3;
            cairo_curve_to(cr, x0 - 2, -R * 0.3, x1 + 2, -R * 0.3, x1, -R * 0.42);
        }
    }
    cairo_close_path(cr);
    fillSoft(cr, h.colour, 1.2);
    cairo_new_sub_path(cr);  // shine
    cairo_arc(cr, -R * 0.1, -R * 0.3, R * 0.75, M_PI * 1.2, M_PI * 1.45);
    strokeOnly(cr, withAlpha(palette::white, 0.45), 2);
}

// A braid over the right shoulder, in front of the body.
void frontBraid(cairo_t* cr, const HairStyle& h) {
    // The beads are 11 high but 8 apart, so they overlap by 3, and every second one shifts 2
    // points to the right to suggest the plait.
    for (int i = 0; i < 7; ++i) ellipse(cr, R * 0.98 + (i % 2) * 2, R * 0.2 + i * 8, 6.5, 5.5);
    fillSoft(cr, h.colour, 1.1);
}

void ornament(cairo_t* cr, HairTrim trim) {
    const TrimColours c = trimColours(trim);
    switch (trim) {
        case HairTrim::Tiara:
            polygon(cr, {-R * 0.4, -R * 0.98, -R * 0.3, -R * 1.35, -R * 0.14, -R * 1.1, 0, -R * 1.45, R * 0.14,
                         -R * 1.1, R * 0.3, -R * 1.35, R * 0.4, -R * 0.98});
            fillSoft(cr, c.main, 1);
            ellipse(cr, 0, -R * 1.15, 2.2, 2.2);
            fillOnly(cr, c.accent);
            break;
        case HairTrim::Bow:  // on the right, as in the styling room
            for (int side = -1; side <= 1; side += 2) {
                // Both loops meet in a point at the knot, and the dot painted afterwards covers
                // the join.
                polygon(cr, {R * 0.75, -R * 0.8, R * 0.75 + side * 9.0, -R * 0.8 - 6, R * 0.75 + side * 9.0,
                             -R * 0.8 + 6});
                fillSoft(cr, c.main, 1);
            }
            ellipse(cr, R * 0.75, -R * 0.8, 2.6, 2.6);
            fillOnly(cr, c.accent);
            break;
        case HairTrim::Flower:  // on the left
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5;
                // Petals sit 72 degrees apart, 4 from the centre with radius 3.4, so they overlap
                // their neighbours; the small gap left in the middle is hidden by the centre dot.
                ellipse(cr, -R * 0.8 + 4 * std::cos(a), -R * 0.7 + 4 * std::sin(a), 3.4, 3.4);
            }
            fillSoft(cr, c.main, 0.8);
            ellipse(cr, -R * 0.8, -R * 0.7, 2, 2);
            fillOnly(cr, c.accent);
            break;
        case HairTrim::Band:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -R * 0.05, R * 1.0, M_PI * 1.12, M_PI * 1.88);
            strokeOnly(cr, c.main, 3.2);
            break;
        case HairTrim::None: break;
    }
}

}  // namespace

void drawDressUpHair(cairo_t* cr, int style, HairPart part) {
    const HairStyle h = hairStyle(style);
    // A style without a back part draws nothing for HairPart::Back, so its back picture stays
    // empty.
    if (part != HairPart::Front && h.backPart) backMass(cr, h);
    if (part == HairPart::Back) return;
    // The group keeps the clearing below to this layer. Drawn straight on the canvas, it would
    // also erase the back hair of HairPart::Whole and whatever the caller had painted, such as a
    // thumbnail's head.
    cairo_push_group(cr);
    extras(cr, h);
    frontShapes(cr, h);
    // The face stays clear; the fringe then falls over the forehead.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    ellipse(cr, 0, R * 0.08, R * 0.9, R * 0.98);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // The fringe, braid and ornament have to come after the clearing, or the parts of them that
    // lie over the face would be cut away.
    bangs(cr, h);
    if (h.cut == HairCut::Braid) frontBraid(cr, h);
    ornament(cr, h.trim);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void drawDressUpHead(cairo_t* cr) {
    // At 0.95R the head is slightly wider than the 0.9R opening in the hair, so hair drawn over it
    // leaves no gap at the cheeks.
    ellipse(cr, 0, R * 0.05, R * 0.95, R * 0.98);
    fillSoft(cr, palette::skin, 1.2);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, side * R * 0.36, R * 0.05, R * 0.12, R * 0.16);
        fillOnly(cr, palette::ink);
        ellipse(cr, side * R * 0.55, R * 0.4, R * 0.13, R * 0.08);
        fillOnly(cr, withAlpha(palette::blush, 0.7));
    }
    cairo_new_sub_path(cr);
    // With y down these angles pass through the bottom of the circle, so the mouth curves up into
    // a smile.
    cairo_arc(cr, 0, R * 0.45, R * 0.14, 0.4, M_PI - 0.4);
    strokeOnly(cr, palette::rose, 1.6);
}

}  // namespace assetgen
