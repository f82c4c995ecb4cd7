// Props of the level rooms and the salon: small pictures the level screen animates
// (tools that tilt or hop, the steam machine and its smoke, the salon's comb and scissors).
#include <algorithm>
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// Positions are fractions of the frame, with y growing downwards. The legs start at 0.28, inside
// the top that ends at 0.30, so no gap shows between them.
void table(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba top = colourFrom(*f.params, "fill", palette::wood);
    roundedRect(cr, f.w * 0.04, f.h * 0.08, f.w * 0.92, f.h * 0.22, 3);
    fillSoft(cr, top, 1.2);
    for (double x : {0.14, 0.8}) {
        roundedRect(cr, f.w * x, f.h * 0.28, f.w * 0.06, f.h * 0.68, 2);
        fillSoft(cr, darker(top, 0.85), 1);
    }
}

void lipstick(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = colourFrom(*f.params, "fill", palette::red);
    roundedRect(cr, f.w * 0.25, f.h * 0.5, f.w * 0.5, f.h * 0.46, 2);
    fillSoft(cr, palette::gold, 1);
    // The stick reaches 0.02 into the case, so the two stay joined. Its top slants from 0.18 on
    // the left to 0.06 on the right.
    polygon(cr, {f.w * 0.32, f.h * 0.52, f.w * 0.32, f.h * 0.18, f.w * 0.68, f.h * 0.06, f.w * 0.68, f.h * 0.52});
    fillSoft(cr, c, 1);
}

void compact(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = colourFrom(*f.params, "fill", palette::peach);
    ellipse(cr, f.w / 2, f.h * 0.62, f.w * 0.45, f.h * 0.32);
    fillSoft(cr, palette::pink, 1.2);
    ellipse(cr, f.w / 2, f.h * 0.6, f.w * 0.32, f.h * 0.2);
    fillOnly(cr, c);
    // Drawn last because it spans 0.06 to 0.50 and must cover the upper edges of the case, which
    // begins at 0.30, and of the powder, which begins at 0.40.
    ellipse(cr, f.w / 2, f.h * 0.28, f.w * 0.42, f.h * 0.22);
    fillSoft(cr, lighter(palette::sky, 0.4), 1);
}

void bottle(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = colourFrom(*f.params, "fill", palette::lilac);
    roundedRect(cr, f.w * 0.2, f.h * 0.35, f.w * 0.6, f.h * 0.6, f.w * 0.2);
    fillSoft(cr, c, 1.2);
    roundedRect(cr, f.w * 0.36, f.h * 0.06, f.w * 0.28, f.h * 0.32, 2);
    fillSoft(cr, palette::ink, 1);
    gloss(cr, f.w / 2, f.h * 0.65, f.w * 0.25, f.h * 0.25);
}

void palette6(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, f.w * 0.05, f.h * 0.2, f.w * 0.9, f.h * 0.6, 4);
    fillSoft(cr, palette::ink, 1.2);
    const Rgba colours[] = {palette::pink, palette::sky, palette::gold, palette::lilac, palette::mint, palette::peach};
    // Three columns by two rows: i % 3 picks the column and i / 3 the row. For i = 4 both are 1,
    // so the mint pan lands at 0.50, 0.64. The bound must match the length of `colours`.
    for (int i = 0; i < 6; ++i) {
        ellipse(cr, f.w * (0.22 + (i % 3) * 0.28), f.h * (0.36 + (i / 3) * 0.28), f.w * 0.1, f.h * 0.1);
        fillOnly(cr, colours[i]);
    }
}

void makeupBrush(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, f.w * 0.4, f.h * 0.4, f.w * 0.2, f.h * 0.56, 2);
    fillSoft(cr, palette::violet, 1);
    ellipse(cr, f.w / 2, f.h * 0.24, f.w * 0.3, f.h * 0.2);
    fillSoft(cr, colourFrom(*f.params, "fill", palette::pink), 1);
}

void comb(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, f.w * 0.1, f.h * 0.05, f.w * 0.35, f.h * 0.9, 3);
    fillSoft(cr, colourFrom(*f.params, "fill", palette::pink), 1);
    // Each move starts a separate tooth, so one stroke paints all nine, from 0.10 down to 0.10 + 8
    // * 0.095 = 0.86. The width has a floor of one unit: a frame 20 high would give 0.8 and gets
    // 1.
    for (int i = 0; i < 9; ++i) {
        const double y = f.h * (0.1 + i * 0.095);
        cairo_move_to(cr, f.w * 0.45, y);
        cairo_line_to(cr, f.w * 0.9, y);
    }
    strokeOnly(cr, colourFrom(*f.params, "fill", palette::pink), std::max(1.0, f.h * 0.04));
}

// Scissors: frame 1 open, frame 2 closed.
void scissors(Frame& f) {
    cairo_t* cr = f.cr;
    // Radians turned by each blade: 0.45 opens the pair by 0.9 in total, about 52 degrees. Any
    // frame number other than 1 gives the closed pose.
    const double open = f.number("frame", 1) == 1 ? 0.45 : 0.1;
    const double cx = f.w * 0.5, cy = f.h * 0.5;
    for (int side = -1; side <= 1; side += 2) {
        // Both halves share one drawing, blade to the left and ring to the right of the pivot,
        // turned in opposite directions. Without the restore the second half would start from the
        // first one's position and angle.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, side * open);
        polygon(cr, {0, -1.5, -f.w * 0.45, -0.5, -f.w * 0.45, 0.8, 0, 1.5});
        fillSoft(cr, palette::grey, 0.8);
        // The ring is shifted the same way the turn carries it, so the two rings stay apart even
        // when closed.
        ellipse(cr, f.w * 0.25, side * f.h * 0.12, f.w * 0.14, f.h * 0.12);
        strokeOnly(cr, palette::rose, std::max(1.5, f.w * 0.06));
        cairo_restore(cr);
    }
    ellipse(cr, cx, cy, 1.5, 1.5);
    fillOnly(cr, palette::ink);
}

// Level_spa_eye_brow_cutter_%d: tweezers standing up, frame 1 open, frame 2 closed.
void tweezers(Frame& f) {
    cairo_t* cr = f.cr;
    // Distance of each lower tip from the middle; the arms stay together at the top. In a frame 40
    // wide, an open arm ends between 10 and 12 units out, a closed one between 0.4 and 2.4.
    const double spread = f.number("frame", 1) == 1 ? f.w * 0.3 : f.w * 0.06;
    for (int side = -1; side <= 1; side += 2) {
        polygon(cr, {f.w / 2 + side * 1.0, f.h * 0.05, f.w / 2 + side * 3.0, f.h * 0.05, f.w / 2 + side * spread,
                     f.h * 0.95, f.w / 2 + side * (spread - 2), f.h * 0.95});
        fillSoft(cr, palette::gold, 0.6);
    }
}

// The spa room's small steamer, and its two smoke puffs.
void smallSteamer(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, f.w * 0.25, f.h * 0.25, f.w * 0.5, f.h * 0.12, 2);
    fillSoft(cr, palette::white, 1);
    roundedRect(cr, f.w * 0.44, f.h * 0.35, f.w * 0.12, f.h * 0.4, 2);
    fillSoft(cr, palette::grey, 1);
    roundedRect(cr, f.w * 0.2, f.h * 0.72, f.w * 0.6, f.h * 0.24, 4);
    fillSoft(cr, palette::mint, 1);
}

void smoke(Frame& f) {
    const int frame = static_cast<int>(f.number("frame", 1));
    for (int i = 0; i < 3; ++i) {
        // The parity of i + frame puts neighbouring puffs on opposite sides, and the next frame
        // mirrors them: the lowest sits at 0.62 in frame 1 and at 0.38 in frame 2. Higher puffs
        // are wider and fainter, from alpha 0.8 down to 0.4.
        const double y = f.h * (0.75 - i * 0.27), x = f.w * (0.5 + ((i + frame) % 2 ? 0.12 : -0.12));
        ellipse(f.cr, x, y, f.w * (0.16 + i * 0.05), f.h * (0.12 + i * 0.03));
        fillOnly(f.cr, withAlpha(palette::white, 0.8 - i * 0.2));
    }
}

void smallShower(Frame& f) {
    cairo_t* cr = f.cr;
    const double r = std::min(f.w, f.h) * 0.3;
    cairo_move_to(cr, f.w * 0.5, f.h * 0.45);
    cairo_line_to(cr, f.w * 0.85, f.h * 0.1);
    strokeOnly(cr, palette::grey, r * 0.4);
    cairo_new_sub_path(cr);
    // With y downwards, pi to 2 pi is the upper half circle; closing the path adds the flat
    // underside. The head follows the handle to cover its lower end.
    cairo_arc(cr, f.w * 0.42, f.h * 0.6, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillSoft(cr, palette::sky, 1);
}

void wig(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, f.w * 0.45, f.h * 0.6, f.w * 0.1, f.h * 0.35, 2);
    fillSoft(cr, palette::wood, 1);
    ellipse(cr, f.w / 2, f.h * 0.38, f.w * 0.32, f.h * 0.3);
    fillSoft(cr, palette::cream, 1);
    cairo_new_sub_path(cr);
    // One outline: over the crown from left to right, down and up the right lock, across the
    // fringe at 0.36, then down the left lock, leaving the face below the fringe bare.
    cairo_arc(cr, f.w / 2, f.h * 0.36, f.w * 0.36, M_PI, 2 * M_PI);
    cairo_line_to(cr, f.w * 0.9, f.h * 0.7);
    cairo_line_to(cr, f.w * 0.72, f.h * 0.7);
    cairo_line_to(cr, f.w * 0.68, f.h * 0.36);
    cairo_line_to(cr, f.w * 0.32, f.h * 0.36);
    cairo_line_to(cr, f.w * 0.28, f.h * 0.7);
    cairo_line_to(cr, f.w * 0.1, f.h * 0.7);
    cairo_close_path(cr);
    fillSoft(cr, colourFrom(*f.params, "fill", palette::blonde), 1);
}

// A gown on a hanger.
void dressOnHanger(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = colourFrom(*f.params, "fill", palette::gold);
    cairo_move_to(cr, f.w * 0.5, f.h * 0.02);
    cairo_line_to(cr, f.w * 0.5, f.h * 0.1);
    cairo_move_to(cr, f.w * 0.2, f.h * 0.17);
    cairo_line_to(cr, f.w * 0.5, f.h * 0.1);
    cairo_line_to(cr, f.w * 0.8, f.h * 0.17);
    strokeOnly(cr, palette::ink, 1.2);
    polygon(cr, {f.w * 0.32, f.h * 0.15, f.w * 0.68, f.h * 0.15, f.w * 0.62, f.h * 0.42, f.w * 0.95, f.h * 0.95,
                 f.w * 0.05, f.h * 0.95, f.w * 0.38, f.h * 0.42});
    fillSoft(cr, c, 1.2);
    heart(cr, f.w / 2, f.h * 0.3, f.w * 0.14);
    fillOnly(cr, palette::white);
}

void salonChair(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, f.w * 0.18, f.h * 0.05, f.w * 0.64, f.h * 0.6, f.w * 0.2);
    fillSoft(cr, palette::rose, 1.5);
    roundedRect(cr, f.w * 0.08, f.h * 0.55, f.w * 0.84, f.h * 0.16, 4);
    fillSoft(cr, palette::pink, 1.5);
    roundedRect(cr, f.w * 0.45, f.h * 0.7, f.w * 0.1, f.h * 0.2, 2);
    fillSoft(cr, palette::grey, 1);
    ellipse(cr, f.w / 2, f.h * 0.93, f.w * 0.3, f.h * 0.05);
    fillSoft(cr, palette::grey, 1);
}

}  // namespace

// Recipes are found by these strings, not by function names: palette6 answers to "eye-palette". A
// name reused by a later family would replace the entry made here.
void addRoomPropRecipes(RecipeRegistry& registry) {
    registry.add("table", table);
    registry.add("lipstick", lipstick);
    registry.add("compact", compact);
    registry.add("bottle", bottle);
    registry.add("eye-palette", palette6);
    registry.add("makeup-brush", makeupBrush);
    registry.add("comb", comb);
    registry.add("scissors", scissors);
    registry.add("tweezers", tweezers);
    registry.add("small-steamer", smallSteamer);
    registry.add("smoke", smoke);
    registry.add("small-shower", smallShower);
    registry.add("wig", wig);
    registry.add("dress-hanger", dressOnHanger);
    registry.add("salon-chair", salonChair);
}

}  // namespace assetgen
