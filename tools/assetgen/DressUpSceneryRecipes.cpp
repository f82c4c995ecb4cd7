// The dress-up stage's room, celebration backdrop, panels, buttons and catalogue thumbnails.
#include <cmath>
#include <string>

#include "DressUpArt.h"
#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// BG_Iphone-5.png / P4_background.png: a dressing room with striped walls, curtains and a floor.
void room(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h, floorTop = h * 0.8;
    fillVertical(cr, 0, 0, w, floorTop, hex("#ffe3ec"), hex("#fbd0de"));
    for (int i = 0; i < 24; ++i) {
        // Each stripe is w/48 wide at a spacing of w/24, so stripe and gap are equal: with w = 480
        // they start at 0, 20, 40 and are 10 wide. The rectangles collect in one path and get a
        // single translucent fill.
        cairo_rectangle(cr, i * w / 24, 0, w / 48, floorTop);
    }
    fillOnly(cr, withAlpha(palette::white, 0.35));
    for (int i = 0; i < 12; ++i) {
        // The half step centres the hearts in twelve equal columns, while i % 2 alternates their
        // height between 0.18 and 0.26 of h.
        heart(cr, w * (i + 0.5) / 12, h * (0.18 + 0.08 * (i % 2)), 5);
    }
    fillOnly(cr, withAlpha(palette::pink, 0.55));
    // Wainscot and floor.
    cairo_rectangle(cr, 0, floorTop - h * 0.12, w, h * 0.12);
    fillOnly(cr, hex("#f7c0d4"));
    cairo_move_to(cr, 0, floorTop - h * 0.12);
    cairo_line_to(cr, w, floorTop - h * 0.12);
    strokeOnly(cr, palette::white, 2);
    fillVertical(cr, 0, floorTop, w, h - floorTop, palette::wood, darker(palette::wood, 0.8));
    for (int i = 1; i < 10; ++i) {
        cairo_move_to(cr, i * w / 10, floorTop);
        // The boards fan out towards the viewer: i = 1 leans 32 to the left at the bottom, i = 5
        // stays upright and i = 9 leans 32 to the right.
        cairo_line_to(cr, i * w / 10 + (i - 5) * 8, h);
    }
    strokeOnly(cr, withAlpha(darker(palette::wood, 0.7), 0.5), 1);
    // A great mirror behind the princess.
    const double mx = w * 0.49, my = h * 0.45;
    // The corner radius is half the width, which rounds the top and bottom fully. The glass runs
    // from 0.09h to 0.75h, so it overlaps the wainscot but stops above the floor at 0.8h.
    roundedRect(cr, mx - w * 0.16, my - h * 0.36, w * 0.32, h * 0.66, w * 0.16);
    fillSoft(cr, hex("#dff3fb"), 4);
    roundedRect(cr, mx - w * 0.16, my - h * 0.36, w * 0.32, h * 0.66, w * 0.16);
    strokeOnly(cr, palette::gold, 3);
    cairo_move_to(cr, mx - w * 0.1, my - h * 0.2);
    cairo_line_to(cr, mx - w * 0.04, my - h * 0.28);
    strokeOnly(cr, withAlpha(palette::white, 0.8), 3);
    // Curtains at both sides.
    for (int side = 0; side < 2; ++side) {
        // The shape is written once as distances from x0; dir = -1 mirrors it inwards from the
        // right edge.
        const double x0 = side == 0 ? 0 : w, dir = side == 0 ? 1 : -1;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, x0, 0);
        cairo_line_to(cr, x0 + dir * w * 0.2, 0);
        cairo_curve_to(cr, x0 + dir * w * 0.12, h * 0.3, x0 + dir * w * 0.08, h * 0.5, x0 + dir * w * 0.1, floorTop);
        cairo_line_to(cr, x0, floorTop);
        cairo_close_path(cr);
        fillSoft(cr, palette::violet, 2);
        for (int i = 1; i < 4; ++i) {
            // Folds shrink from 0.05w to 0.025w per step, the same halving as the curtain's edge
            // (0.2w to 0.1w), so the third fold at 0.15w and 0.075w stays inside the cloth.
            cairo_move_to(cr, x0 + dir * w * 0.05 * i, 0);
            cairo_line_to(cr, x0 + dir * w * 0.025 * i, floorTop);
        }
        strokeOnly(cr, withAlpha(darker(palette::violet, 0.8), 0.6), 1.5);
    }
    // Painted last so that the rail covers the curtain tops.
    cairo_rectangle(cr, 0, 0, w, h * 0.04);
    fillOnly(cr, palette::gold);
}

// Particuls1..5.png: the celebration over the room, one layer each (rays, stars, hearts,
// streamers, twinkles).
void confetti(Frame& f) {
    cairo_t* cr = f.cr;
    const int layer = static_cast<int>(f.number("layer", 1));
    const double w = f.w, h = f.h, cx = w / 2, cy = h * 0.55;
    // Scattered by a fixed hash, so every build draws the same celebration.
    const auto unit = [](double v) {
        // Subtracting the floor keeps the result from 0 up to 1 for negative sines too: -2.3 gives
        // -2.3 + 3 = 0.7.
        const double s = std::sin(v) * 43758.5453;
        return s - std::floor(s);
    };
    const auto spot = [&](int i, double& x, double& y) {
        // The layer number shifts the hash input, so two layers don't put their shapes on the same
        // spots. x and y use different factors to keep them from lining up.
        x = unit(i * 12.9898 + layer * 78.233) * w;
        y = unit(i * 39.3468 + layer * 11.135) * h;
    };
    switch (layer) {
        case 1:
            for (int i = 0; i < 16; ++i) {
                // Sixteen wedges start every 22.5 degrees and are 11.25 wide, leaving equal gaps:
                // i = 1 covers 22.5 to 33.75. Their length w is twice the distance from the centre
                // to the side edges.
                const double a0 = i * M_PI / 8, a1 = a0 + M_PI / 16;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + w * std::cos(a0), cy + w * std::sin(a0));
                cairo_line_to(cr, cx + w * std::cos(a1), cy + w * std::sin(a1));
                cairo_close_path(cr);
            }
            fillOnly(cr, withAlpha(palette::gold, 0.22));
            break;
        case 2:
            for (int i = 0; i < 30; ++i) {
                double x, y;
                spot(i, x, y);
                star(cr, x, y, 5 + i % 4, 2.2, 5, i * 0.3);
            }
            fillOnly(cr, withAlpha(palette::gold, 0.9));
            break;
        case 3:
            for (int i = 0; i < 24; ++i) {
                double x, y;
                spot(i, x, y);
                // % and * bind equally from the left, so this is 7 + (i % 3) * 2, giving sizes 7,
                // 9 and 11.
                heart(cr, x, y, 7 + i % 3 * 2);
                // The fill sits inside the loop because the colour alternates; the stars above
                // share one colour and one fill.
                fillOnly(cr, withAlpha(i % 2 ? palette::rose : palette::pink, 0.85));
            }
            break;
        case 4:
            for (int i = 0; i < 8; ++i) {
                // Dividing by 7 for eight streamers puts the first on the left edge and the last
                // on the right edge.
                const double x = w * i / 7;
                cairo_move_to(cr, x, 0);
                cairo_curve_to(cr, x + 25, h * 0.1, x - 25, h * 0.2, x + 10, h * 0.3);
                const Rgba colours[] = {palette::sky, palette::mint, palette::lilac, palette::gold};
                strokeOnly(cr, withAlpha(colours[i % 4], 0.9), 3);
            }
            break;
        // Takes layer 5 and also any number outside 1 to 4, so an unknown layer still draws
        // twinkles.
        default:
            for (int i = 0; i < 40; ++i) {
                double x, y;
                spot(i, x, y);
                sparkle(cr, x, y, 3 + i % 3);
            }
            break;
    }
}

void carpet(Frame& f) {
    cairo_t* cr = f.cr;
    const double cx = f.w / 2, cy = f.h / 2;
    ellipse(cr, cx, cy, f.w * 0.48, f.h * 0.45);
    fillSoft(cr, palette::rose, 3);
    ellipse(cr, cx, cy, f.w * 0.4, f.h * 0.33);
    strokeOnly(cr, palette::gold, 2.5);
    for (int i = 0; i < 12; ++i) {
        const double a = i * M_PI / 6;
        // The hearts sit every 30 degrees on an ellipse midway between the rug's edge and the gold
        // line: 0.44 lies between 0.48 and 0.4, and 0.39 between 0.45 and 0.33.
        heart(cr, cx + f.w * 0.44 * std::cos(a), cy + f.h * 0.39 * std::sin(a), 6);
    }
    fillOnly(cr, withAlpha(palette::white, 0.8));
}

void panel(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, 3, 3, f.w - 6, f.h - 6, 16);
    // The clip holds the gradient and hearts inside the rounded card, and the saved state lets the
    // restore below lift it again.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, 0, 0, f.w, f.h, hex("#fff6fb"), hex("#f3defa"));
    for (int i = 0; i < 14; ++i) {
        heart(cr, f.w * (0.2 + 0.6 * (i % 2)), f.h * (i + 0.5) / 14, 5);
    }
    fillOnly(cr, withAlpha(palette::pink, 0.35));
    cairo_restore(cr);
    strokeOnly(cr, palette::violet, 3);
}

// The panel's upper part: a gold rim and a crown on a ribbon at the top.
void panelFront(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, 7, 7, f.w - 14, f.h - 14, 12);
    strokeOnly(cr, withAlpha(palette::gold, 0.9), 1.6);
    const double cx = f.w / 2;
    roundedRect(cr, cx - f.w * 0.36, 2, f.w * 0.72, 14, 5);
    fillSoft(cr, palette::rose, 1.2);
    // Coordinates are x, y pairs mirrored about cx. The crown's base at y = 10 rests on the
    // ribbon, which spans 2 to 16.
    polygon(cr, {cx - 12, 10, cx - 9, -0.5, cx - 4, 6, cx, -3, cx + 4, 6, cx + 9, -0.5, cx + 12, 10});
    fillSoft(cr, palette::gold, 1);
}

void category(Frame& f) {
    cairo_t* cr = f.cr;
    const std::string kind = f.text("kind", "dress");
    roundedRect(cr, 3, 3, f.w - 6, f.h - 6, 12);
    // Any kind other than dress or hair gets the sky card and, further down, the necklace.
    fillSoft(cr, kind == "dress" ? palette::pink : kind == "hair" ? palette::lilac : palette::sky, 2);
    gloss(cr, f.w / 2, f.h / 2, f.w / 2 - 4, f.h / 2 - 4);
    cairo_save(cr);
    if (kind == "dress") {
        // Moving before scaling keeps the offset in frame units; the item then draws around its
        // own origin, with x = 0 as its centre line.
        cairo_translate(cr, f.w / 2, f.h * 0.12);
        cairo_scale(cr, 0.19, 0.19);
        // Style 5 works out in gownFor as an A-line skirt (5 % 4 = 1), puff sleeves (5 / 4 = 1)
        // and stars (15 % 7 = 1).
        drawDressUpDress(cr, 5);
    } else if (kind == "hair") {
        cairo_translate(cr, f.w / 2, f.h * 0.36);
        cairo_scale(cr, 0.36, 0.36);
        // Back hair, head, front hair: the head has to cover the first and be covered by the last.
        drawDressUpHair(cr, 13, HairPart::Back);
        drawDressUpHead(cr);
        drawDressUpHair(cr, 13, HairPart::Front);
    } else {
        cairo_translate(cr, f.w / 2, f.h * 0.35);
        cairo_scale(cr, 1.6, 1.6);
        drawDressUpNecklace(cr, 1);
    }
    cairo_restore(cr);
}

// p4_Up_Buttons.png points up, p4_Downe_Buttons.png down (the stage turns both round).
void arrow(Frame& f) {
    cairo_t* cr = f.cr;
    const bool up = f.text("points", "up") == "up";
    // The radius is half the button's inner height, f.h - 4, so the ends are half circles.
    roundedRect(cr, 2, 2, f.w - 4, f.h - 4, f.h / 2 - 2);
    fillSoft(cr, palette::violet, 1.6);
    gloss(cr, f.w / 2, f.h / 2, f.w / 2 - 3, f.h / 2 - 3);
    const double cx = f.w / 2, cy = f.h / 2, s = f.h * 0.28;
    if (up) {
        // y grows downwards, so the tip at cy - 0.8s is the top; the other branch flips the signs
        // of the y offsets.
        polygon(cr, {cx - s * 1.3, cy + s * 0.6, cx, cy - s * 0.8, cx + s * 1.3, cy + s * 0.6});
    } else {
        polygon(cr, {cx - s * 1.3, cy - s * 0.6, cx, cy + s * 0.8, cx + s * 1.3, cy - s * 0.6});
    }
    fillSoft(cr, palette::gold, 1.2);
}

// Right_Buttons.png: the done button, a green disc with a check.
void done(Frame& f) {
    cairo_t* cr = f.cr;
    // Taking the smaller side keeps the disc round in a frame that isn't square.
    const double cx = f.w / 2, cy = f.h / 2, r = std::min(f.w, f.h) / 2 - 2;
    ellipse(cr, cx, cy, r, r);
    fillSoft(cr, palette::green, 2);
    ellipse(cr, cx, cy, r * 0.78, r * 0.78);
    fillOnly(cr, lighter(palette::green, 0.25));
    // The check scales with r: for r = 50 it runs from (-21, 1) through (-5, 17) to (22.5, -16)
    // around the centre.
    cairo_move_to(cr, cx - r * 0.42, cy + r * 0.02);
    cairo_line_to(cr, cx - r * 0.1, cy + r * 0.34);
    cairo_line_to(cr, cx + r * 0.45, cy - r * 0.32);
    strokeOnly(cr, palette::white, r * 0.2);
    gloss(cr, cx, cy, r, r);
}

// A catalogue thumbnail: a card with the item; the inert ones carry a small padlock.
void thumb(Frame& f) {
    cairo_t* cr = f.cr;
    const std::string catalogue = f.text("catalogue", "dress");
    const int n = static_cast<int>(f.number("style", 1));
    // Limits are the first inert number, so dress 27 is live and 28 is locked. They must follow
    // the wardrobe's counts. An unknown catalogue draws a necklace but is never inert.
    const bool inert = (catalogue == "dress" && n >= 28) || (catalogue == "hair" && n >= 23) ||
                       (catalogue == "necklace" && n >= 21);
    roundedRect(cr, 3, 3, f.w - 6, f.h - 6, 10);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, 0, 0, f.w, f.h, palette::white, inert ? palette::grey : hex("#ffe1ee"));
    cairo_restore(cr);
    strokeOnly(cr, inert ? darker(palette::grey) : palette::rose, 2);
    cairo_save(cr);
    if (catalogue == "dress") {
        cairo_translate(cr, f.w / 2, f.h * 0.1);
        cairo_scale(cr, 0.29, 0.29);
        drawDressUpDress(cr, n);
    } else if (catalogue == "hair") {
        cairo_translate(cr, f.w / 2, f.h * 0.36);
        cairo_scale(cr, 0.5, 0.5);
        drawDressUpHair(cr, n, HairPart::Back);
        drawDressUpHead(cr);
        drawDressUpHair(cr, n, HairPart::Front);
    } else {
        cairo_translate(cr, f.w / 2, f.h * 0.4);
        cairo_scale(cr, 2.2, 2.2);
        drawDressUpNecklace(cr, n);
    }
    cairo_restore(cr);
    if (inert) {
        // This runs after the restore, in frame units again, so the veil dims card and item
        // together; the padlock comes later and stays dark.
        cairo_rectangle(cr, 0, 0, f.w, f.h);
        fillOnly(cr, withAlpha(palette::white, 0.45));
        const double x = f.w - 14, y = f.h - 14;
        cairo_new_sub_path(cr);
        // Angles grow clockwise on screen, so pi to 2 pi is the upper half circle. It ends at y -
        // 4, exactly where the lock's body begins.
        cairo_arc(cr, x, y - 4, 4, M_PI, 2 * M_PI);
        strokeOnly(cr, palette::ink, 1.6);
        roundedRect(cr, x - 6, y - 4, 12, 9, 2);
        fillOnly(cr, palette::ink);
    }
}

}  // namespace

// The recipes are private to this file, so these string keys are how the rest of the tool reaches
// them; renaming a key breaks whatever looks it up.
void addDressUpScenery(RecipeRegistry& registry) {
    registry.add("dressup-room", room);
    registry.add("dressup-confetti", confetti);
    registry.add("dressup-carpet", carpet);
    registry.add("dressup-panel", panel);
    registry.add("dressup-panel-front", panelFront);
    registry.add("dressup-category", category);
    registry.add("dressup-arrow", arrow);
    registry.add("dressup-done", done);
    registry.add("dressup-thumb", thumb);
}

}  // namespace assetgen
