// Spa tools: the panel items and the big in-hand pictures. In-hand pictures put their working
// tip where the spa's touch handling looks for it (the offsets are noted at each tool).
#include <algorithm>
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

void jar(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba cream = colourFrom(*f.params, "fill", palette::sky);
    const double w = f.w, h = f.h;
    roundedRect(cr, w * 0.12, h * 0.3, w * 0.76, h * 0.64, w * 0.12);
    fillSoft(cr, hex("#ffffffd0"), 1.5);
    roundedRect(cr, w * 0.16, h * 0.42, w * 0.68, h * 0.48, w * 0.1);
    fillOnly(cr, cream);
    roundedRect(cr, w * 0.08, h * 0.18, w * 0.84, h * 0.16, w * 0.05);
    fillSoft(cr, darker(cream, 0.85), 1.5);
    gloss(cr, w * 0.5, h * 0.62, w * 0.34, h * 0.28);
    caption(cr, f.text("caption", "Mask"), w / 2, h * 0.68, h * 0.14, darker(cream, 0.5));
}

// A flat brush, bristles up. In-hand: the tip sits 11 points left of and 33 points above the centre.
void brush(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba cream = colourFrom(*f.params, "fill", palette::sky);
    const bool inHand = f.text("use") == "hand";
    const Point tip = inHand ? Point{f.w / 2 - 11, f.h / 2 - 33} : Point{f.w / 2, f.h * 0.1};
    const Point end = inHand ? Point{f.w * 0.85, f.h * 0.95} : Point{f.w / 2, f.h * 0.95};
    const double len = std::hypot(end.x - tip.x, end.y - tip.y);
    cairo_save(cr);
    cairo_translate(cr, tip.x, tip.y);
    cairo_rotate(cr, std::atan2(end.y - tip.y, end.x - tip.x) - M_PI / 2);
    const double width = std::min(f.w, len) * (inHand ? 0.2 : 0.5);
    roundedRect(cr, -width * 0.28, len * 0.38, width * 0.56, len * 0.6, width * 0.25);
    fillSoft(cr, palette::violet, 1.2);
    roundedRect(cr, -width * 0.42, len * 0.26, width * 0.84, len * 0.14, 1.5);
    fillSoft(cr, palette::grey, 1);
    cairo_move_to(cr, -width * 0.4, len * 0.27);
    cairo_curve_to(cr, -width * 0.45, len * 0.1, -width * 0.2, 0, 0, 0);
    cairo_curve_to(cr, width * 0.2, 0, width * 0.45, len * 0.1, width * 0.4, len * 0.27);
    cairo_close_path(cr);
    fillSoft(cr, palette::cream, 1);
    cairo_move_to(cr, -width * 0.3, len * 0.16);
    cairo_curve_to(cr, -width * 0.2, len * 0.02, width * 0.2, len * 0.02, width * 0.3, len * 0.16);
    cairo_line_to(cr, width * 0.38, len * 0.26);
    cairo_line_to(cr, -width * 0.38, len * 0.26);
    cairo_close_path(cr);
    fillOnly(cr, cream);
    cairo_restore(cr);
}

void showerHead(cairo_t* cr, double cx, double cy, double r) {
    // A round head, holes facing down, with its handle going up and to the right.
    cairo_move_to(cr, cx + r * 0.6, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 1.6, cy - r * 1.6);
    strokeOnly(cr, darker(palette::grey, 0.9), r * 0.55);
    cairo_move_to(cr, cx + r * 0.6, cy - r * 0.5);
    cairo_line_to(cr, cx + r * 1.6, cy - r * 1.6);
    strokeOnly(cr, palette::white, r * 0.4);
    cairo_new_sub_path(cr);
    cairo_arc(cr, cx, cy, r, M_PI, 2 * M_PI);
    cairo_close_path(cr);
    fillSoft(cr, palette::sky, r * 0.1);
    roundedRect(cr, cx - r, cy - r * 0.05, 2 * r, r * 0.3, r * 0.12);
    fillSoft(cr, palette::grey, r * 0.08);
    for (int i = -2; i <= 2; ++i) {
        ellipse(cr, cx + i * r * 0.36, cy + r * 0.1, r * 0.07, r * 0.07);
        fillOnly(cr, palette::blue);
    }
}

void shower(Frame& f) {
    const double r = std::min(f.w, f.h) * 0.28;
    showerHead(f.cr, f.w * 0.38, f.h * 0.55, r);
    for (int i = -1; i <= 1; ++i) {
        ellipse(f.cr, f.w * 0.38 + i * r * 0.6, f.h * 0.55 + r * (0.6 + 0.25 * std::abs(i)), r * 0.1, r * 0.16);
        fillOnly(f.cr, palette::water);
    }
}

// The in-hand shower rides far below the finger: its centre is 50 points right of and 417 below
// the touch, and its water starts 55 points left of and 96 above it. So the head stands near the
// top of a tall picture and a hose runs down out of the window.
void showerBig(Frame& f) {
    cairo_t* cr = f.cr;
    const double hx = f.w / 2 - 105, hy = f.h / 2 - 513;
    const double r = 24;
    cairo_move_to(cr, hx + r * 1.6, hy - r * 1.6);
    cairo_curve_to(cr, hx + r * 4, hy - r * 2, f.w * 0.8, hy + 200, f.w / 2, f.h);
    strokeOnly(cr, darker(palette::grey, 0.8), 9);
    cairo_move_to(cr, hx + r * 1.6, hy - r * 1.6);
    cairo_curve_to(cr, hx + r * 4, hy - r * 2, f.w * 0.8, hy + 200, f.w / 2, f.h);
    strokeOnly(cr, palette::white, 6);
    showerHead(cr, hx, hy - r * 0.2, r);
}

void towel(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = colourFrom(*f.params, "fill", palette::pink);
    const double w = f.w, h = f.h;
    if (f.text("use") == "hand") {  // unfolded, held by a corner
        cairo_move_to(cr, w * 0.1, h * 0.15);
        cairo_curve_to(cr, w * 0.4, h * 0.05, w * 0.6, h * 0.2, w * 0.9, h * 0.1);
        cairo_line_to(cr, w * 0.85, h * 0.9);
        cairo_curve_to(cr, w * 0.6, h * 0.98, w * 0.4, h * 0.85, w * 0.15, h * 0.92);
        cairo_close_path(cr);
        fillSoft(cr, c, 1.5);
        for (double y : {0.7, 0.78}) {
            cairo_move_to(cr, w * 0.15, h * y);
            cairo_line_to(cr, w * 0.86, h * (y - 0.02));
            strokeOnly(cr, palette::white, 1.5);
        }
        return;
    }
    for (int i = 0; i < 2; ++i) {  // two folded towels
        const double y = h * (0.52 - i * 0.3);
        roundedRect(cr, w * 0.1, y, w * 0.8, h * 0.32, h * 0.1);
        fillSoft(cr, i == 0 ? c : lighter(c, 0.4), 1.5);
        cairo_move_to(cr, w * 0.1, y + h * 0.22);
        cairo_line_to(cr, w * 0.9, y + h * 0.22);
        strokeOnly(cr, palette::white, 1.2);
    }
    caption(cr, "Towel", w / 2, h * 0.88, h * 0.13, darker(c, 0.55));
}

// Tweezers lying flat, tips to the left, 22 points left of the centre. params: closed.
void plucker(Frame& f) {
    cairo_t* cr = f.cr;
    const bool closed = f.number("closed", 0) != 0;
    const double tipX = f.w / 2 - 22, cy = f.h / 2, spread = closed ? 0.5 : f.h * 0.28;
    for (int side = -1; side <= 1; side += 2) {
        polygon(cr, {tipX, cy + side * (closed ? 0.6 : 1.0), f.w * 0.95, cy + side * spread * 0.3,
                     f.w * 0.95, cy + side * (spread * 0.3 + 3.5), tipX + 6, cy + side * (spread + 2.0)});
        fillSoft(cr, side < 0 ? palette::gold : darker(palette::gold, 0.9), 0.8);
    }
    ellipse(cr, f.w * 0.93, cy, 2.5, 2.5 + spread * 0.3);
    fillSoft(cr, palette::rose, 0.6);
}

// A stick with a small loop. The loop (the working end) is 29 points above the centre.
void pimpleRemover(Frame& f) {
    cairo_t* cr = f.cr;
    const double cx = f.w / 2, loopY = f.h / 2 - 29;
    roundedRect(cr, cx - f.w * 0.14, loopY + 6, f.w * 0.28, f.h - loopY - 8, f.w * 0.12);
    fillSoft(cr, palette::mint, 1);
    ellipse(cr, cx, loopY, 5, 5);
    strokeOnly(cr, palette::grey, 2.2);
    cairo_move_to(cr, cx, loopY + 5);
    cairo_line_to(cr, cx, loopY + 8);
    strokeOnly(cr, palette::grey, 2.2);
}

// Nose strip: frame 0 is the wrapped strip on the panel, 1..5 peel off from the left.
void noseStrip(Frame& f) {
    cairo_t* cr = f.cr;
    const int frame = static_cast<int>(f.number("frame", 1));
    const double w = f.w, h = f.h;
    if (frame == 0) {
        roundedRect(cr, w * 0.05, h * 0.15, w * 0.9, h * 0.7, h * 0.2);
        fillSoft(cr, palette::lilac, 1.2);
        caption(cr, "Nose strip", w / 2, h / 2, h * 0.22, palette::white, darker(palette::lilac, 0.7));
        return;
    }
    const double peel = (frame - 1) / 4.0;  // share of the strip lifted
    const double x0 = w * 0.05 + peel * w * 0.45;
    roundedRect(cr, x0, h * 0.3, w * 0.95 - x0, h * 0.4, h * 0.18);
    fillSoft(cr, palette::peach, 1);
    if (peel > 0) {  // the lifted flap, folded back over the strip
        roundedRect(cr, x0, h * 0.1, peel * w * 0.45, h * 0.32, h * 0.14);
        fillSoft(cr, lighter(palette::peach, 0.3), 1);
        for (int i = 0; i < 3; ++i) {
            ellipse(cr, x0 + (i + 0.5) * peel * w * 0.15, h * 0.26, 1.1, 1.1);
            fillOnly(cr, palette::ink);
        }
    }
    ellipse(cr, (x0 + w * 0.95) / 2, h / 2, h * 0.12, h * 0.12);
    fillOnly(cr, lighter(palette::peach, 0.5));
}

void cucumberSlice(Frame& f) {
    cairo_t* cr = f.cr;
    const double cx = f.w / 2, cy = f.h / 2, r = std::min(f.w, f.h) / 2 * 0.92;
    ellipse(cr, cx, cy, r, r);
    fillSoft(cr, palette::green, r * 0.08);
    ellipse(cr, cx, cy, r * 0.84, r * 0.84);
    fillOnly(cr, hex("#d6f5b0"));
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * M_PI / 7;
        ellipse(cr, cx + std::cos(a) * r * 0.42, cy + std::sin(a) * r * 0.42, r * 0.08, r * 0.13);
        fillOnly(cr, hex("#f4ffe6"));
    }
}

void cucumberPlate(Frame& f) {
    ellipse(f.cr, f.w / 2, f.h * 0.6, f.w * 0.46, f.h * 0.3);
    fillSoft(f.cr, palette::white, 1.5);
    ellipse(f.cr, f.w / 2, f.h * 0.6, f.w * 0.34, f.h * 0.2);
    strokeOnly(f.cr, palette::sky, 1.2);
}

// A facial steamer: a rounded body with a nozzle on top (the steam rises from it).
void steamMachine(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    roundedRect(cr, w * 0.2, h * 0.35, w * 0.6, h * 0.55, w * 0.12);
    fillSoft(cr, palette::mint, 1.5);
    roundedRect(cr, w * 0.42, h * 0.08, w * 0.16, h * 0.3, w * 0.05);
    fillSoft(cr, palette::white, 1.2);
    ellipse(cr, w * 0.5, h * 0.08, w * 0.12, h * 0.05);
    fillSoft(cr, palette::grey, 1);
    ellipse(cr, w * 0.5, h * 0.6, w * 0.1, w * 0.1);
    fillSoft(cr, palette::gold, 1);
    caption(cr, "Steam", w / 2, h * 0.8, h * 0.11, darker(palette::mint, 0.5));
}

void waterDrop(Frame& f) {
    cairo_t* cr = f.cr;
    const double cx = f.w / 2, r = std::min(f.w, f.h * 0.75) * 0.4;
    cairo_move_to(cr, cx, f.h * 0.05);
    cairo_curve_to(cr, cx + r * 0.3, f.h * 0.3, cx + r, f.h - r * 1.6, cx + r, f.h - r * 1.05);
    cairo_arc(cr, cx, f.h - r * 1.05, r, 0, M_PI);
    cairo_curve_to(cr, cx - r, f.h - r * 1.6, cx - r * 0.3, f.h * 0.3, cx, f.h * 0.05);
    fillSoft(cr, withAlpha(palette::water, 0.85), 0.8);
    ellipse(cr, cx - r * 0.35, f.h - r * 1.3, r * 0.2, r * 0.3);
    fillOnly(cr, withAlpha(palette::white, 0.8));
}

// Falling water, one picture per tenth of a second: the drops move down by a frame's share.
void waterStream(Frame& f) {
    cairo_t* cr = f.cr;
    const int frame = static_cast<int>(f.number("frame", 1));
    const double step = f.h / 6;
    for (int column = 0; column < 5; ++column) {
        const double x = f.w * (0.15 + column * 0.175);
        for (int i = -1; i < 7; ++i) {
            const double y = i * step + std::fmod((frame - 1) * step / 10 * 6 + column * step * 0.37, step);
            ellipse(cr, x, y, f.w * 0.035, step * 0.22);
            fillOnly(cr, withAlpha(palette::water, 0.75));
        }
    }
}

// The hint hand: a pointing hand, fingertip at the top left.
void hintHand(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    roundedRect(cr, w * 0.18, h * 0.05, w * 0.2, h * 0.55, w * 0.1);
    fillSoft(cr, palette::white, 1.5);
    roundedRect(cr, w * 0.2, h * 0.4, w * 0.62, h * 0.5, w * 0.18);
    fillSoft(cr, palette::white, 1.5);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, w * (0.42 + i * 0.13), h * 0.45);
        cairo_line_to(cr, w * (0.42 + i * 0.13), h * 0.6);
        strokeOnly(cr, palette::grey, 1.2);
    }
    roundedRect(cr, w * 0.3, h * 0.86, w * 0.44, h * 0.12, 3);
    fillSoft(cr, palette::rose, 1.2);
}

// Pulse markers: a glowing ring (Indication) or a dashed target circle (Indication2).
void marker(Frame& f) {
    cairo_t* cr = f.cr;
    const double r = std::min(f.w, f.h) / 2 * 0.8;
    const Rgba c = colourFrom(*f.params, "fill", palette::gold);
    ellipse(cr, f.w / 2, f.h / 2, r, r);
    if (f.text("style") == "dashed") {
        const double dash[] = {r * 0.35, r * 0.2};
        cairo_set_dash(cr, dash, 2, 0);
        strokeOnly(cr, c, r * 0.18);
        cairo_set_dash(cr, nullptr, 0, 0);
        ellipse(cr, f.w / 2, f.h / 2, r * 0.25, r * 0.25);
        fillOnly(cr, withAlpha(c, 0.8));
    } else {
        strokeOnly(cr, withAlpha(c, 0.9), r * 0.22);
        ellipse(cr, f.w / 2, f.h / 2, r * 0.6, r * 0.6);
        strokeOnly(cr, withAlpha(palette::white, 0.8), r * 0.1);
    }
}

// Brush.png: a soft round dab; its alpha is what the eraser punches out of the mask snapshot.
void dab(Frame& f) {
    const double r = std::min(f.w, f.h) / 2;
    cairo_pattern_t* p = cairo_pattern_create_radial(f.w / 2, f.h / 2, 0, f.w / 2, f.h / 2, r);
    cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1, 1, 1, 0.9);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
    cairo_set_source(f.cr, p);
    cairo_paint(f.cr);
    cairo_pattern_destroy(p);
}

// The towels' wiping zone: never shown (opacity 0); a faint oval for anyone who shows it.
void zone(Frame& f) {
    ellipse(f.cr, f.w / 2, f.h / 2, f.w * 0.48, f.h * 0.48);
    fillOnly(f.cr, hex("#ffffff40"));
}

}  // namespace

void addSpaToolRecipes(RecipeRegistry& registry) {
    registry.add("jar", jar);
    registry.add("brush", brush);
    registry.add("shower", shower);
    registry.add("shower-big", showerBig);
    registry.add("towel", towel);
    registry.add("plucker", plucker);
    registry.add("pimple-remover", pimpleRemover);
    registry.add("nose-strip", noseStrip);
    registry.add("cucumber", cucumberSlice);
    registry.add("cucumber-plate", cucumberPlate);
    registry.add("steam-machine", steamMachine);
    registry.add("water-drop", waterDrop);
    registry.add("water-stream", waterStream);
    registry.add("hint-hand", hintHand);
    registry.add("marker", marker);
    registry.add("dab", dab);
    registry.add("zone", zone);
}

}  // namespace assetgen
