// Backgrounds and window-sized pictures: the splash, the title garden, the level sky, the spa
// room and its tool shelf and curtain, the language popup's box and the iris of scene changes.
#include <algorithm>
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

void hills(cairo_t* cr, double w, double h, double base, Rgba c) {
    cairo_move_to(cr, 0, h);
    cairo_line_to(cr, 0, base);
    cairo_curve_to(cr, w * 0.25, base - h * 0.12, w * 0.45, base + h * 0.06, w * 0.65, base - h * 0.05);
    cairo_curve_to(cr, w * 0.8, base - h * 0.12, w * 0.92, base, w, base - h * 0.04);
    cairo_line_to(cr, w, h);
    cairo_close_path(cr);
    fillOnly(cr, c);
}

void castle(cairo_t* cr, double x, double base, double s) {
    const Rgba wall = hex("#fbe7f1");
    cairo_rectangle(cr, x - s * 0.6, base - s * 0.8, s * 1.2, s * 0.8);
    fillSoft(cr, wall, 1);
    for (int i = -1; i <= 1; ++i) {
        const double tx = x + i * s * 0.6, th = i == 0 ? s * 1.5 : s * 1.15;
        cairo_rectangle(cr, tx - s * 0.14, base - th, s * 0.28, th);
        fillSoft(cr, wall, 1);
        polygon(cr, {tx - s * 0.2, base - th, tx, base - th - s * 0.35, tx + s * 0.2, base - th});
        fillSoft(cr, palette::rose, 1);
    }
    roundedRect(cr, x - s * 0.14, base - s * 0.38, s * 0.28, s * 0.38, s * 0.12);
    fillSoft(cr, palette::lilac, 1);
}

void splash(Frame& f) {
    cairo_t* cr = f.cr;
    fillVertical(cr, 0, 0, f.w, f.h, hex("#ffd6ea"), hex("#c7b6f2"));
    for (int i = 0; i < 14; ++i) sparkle(cr, f.w * ((i * 37) % 100) / 100.0, f.h * ((i * 53) % 90) / 100.0, 3 + i % 4);
    ellipse(cr, f.w / 2, f.h * 0.46, f.w * 0.3, f.h * 0.2);
    fillSoft(cr, palette::white, 2);
    caption(cr, f.text("caption", "Lumivo"), f.w / 2, f.h * 0.44, f.h * 0.14, palette::rose);
    caption(cr, f.text("subtitle", "games for little princesses"), f.w / 2, f.h * 0.58, f.h * 0.045, palette::violet);
    star(cr, f.w / 2, f.h * 0.25, f.h * 0.06, f.h * 0.025, 5);
    fillSoft(cr, palette::gold, 1.2);
}

void titleGarden(Frame& f) {
    cairo_t* cr = f.cr;
    fillVertical(cr, 0, 0, f.w, f.h, hex("#bfe6ff"), hex("#ffe1f0"));
    castle(cr, f.w * 0.72, f.h * 0.62, f.h * 0.28);
    hills(cr, f.w, f.h, f.h * 0.66, palette::mint);
    hills(cr, f.w, f.h, f.h * 0.8, darker(palette::mint, 0.92));
    for (int i = 0; i < 12; ++i) {  // flowers
        const double x = f.w * (0.04 + i * 0.083), y = f.h * (0.86 + (i % 3) * 0.04);
        for (int p = 0; p < 5; ++p) {
            const double a = p * 2 * M_PI / 5;
            ellipse(cr, x + std::cos(a) * 3, y + std::sin(a) * 3, 2.2, 2.2);
        }
        fillOnly(cr, i % 2 ? palette::pink : palette::white);
        ellipse(cr, x, y, 1.5, 1.5);
        fillOnly(cr, palette::gold);
    }
}

void levelSky(Frame& f) {
    cairo_t* cr = f.cr;
    fillVertical(cr, 0, 0, f.w, f.h, hex("#9fd8ff"), hex("#e9f6ff"));
    ellipse(cr, f.w * 0.93, f.h * 0.12, 18, 18);
    fillOnly(cr, withAlpha(palette::gold, 0.9));
    hills(cr, f.w, f.h, f.h * 0.86, palette::mint);
    cairo_rectangle(cr, 0, f.h * 0.93, f.w, f.h * 0.07);
    fillOnly(cr, darker(palette::mint, 0.9));
}

// The spa room behind the princess: tiled wall, a window and a plant.
void spaRoom(Frame& f) {
    cairo_t* cr = f.cr;
    fillVertical(cr, 0, 0, f.w, f.h, hex("#e3f7f0"), hex("#c4ece0"));
    for (double y = 0; y < f.h; y += 20) {
        for (double x = 0; x < f.w; x += 20) {
            cairo_rectangle(cr, x + 0.5, y + 0.5, 19, 19);
        }
    }
    strokeOnly(cr, withAlpha(palette::white, 0.7), 1);
    roundedRect(cr, f.w * 0.74, f.h * 0.12, f.w * 0.18, f.h * 0.32, 6);
    fillSoft(cr, palette::sky, 2);
    cairo_move_to(cr, f.w * 0.83, f.h * 0.12);
    cairo_line_to(cr, f.w * 0.83, f.h * 0.44);
    strokeOnly(cr, palette::white, 2);
    // A potted plant.
    for (int i = -2; i <= 2; ++i) {
        ellipse(cr, f.w * 0.9 + i * 7, f.h * 0.6 - std::abs(i) * -4, 6, 14);
        fillOnly(cr, palette::green);
    }
    roundedRect(cr, f.w * 0.87, f.h * 0.62, f.w * 0.06, f.h * 0.1, 3);
    fillSoft(cr, palette::orange, 1);
}

// Panel_iphone.png: the shelf the tools rest on along the bottom edge.
void toolShelf(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, 2, 2, f.w - 4, f.h + 20, 16);
    fillSoft(cr, hex("#fff4fa"), 2);
    roundedRect(cr, 8, 8, f.w - 16, f.h, 12);
    strokeOnly(cr, palette::pink, 2);
    for (int i = 0; i < 24; ++i) {
        ellipse(cr, 14 + i * (f.w - 28) / 23, 6, 1.6, 1.6);
        fillOnly(cr, palette::pink);
    }
}

// Curtain_iphone.png: a drape down the left edge and a valance along the top.
void curtain(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = palette::rose;
    cairo_move_to(cr, 0, 0);
    cairo_line_to(cr, 62, 0);
    cairo_curve_to(cr, 50, f.h * 0.3, 20, f.h * 0.5, 28, f.h * 0.62);
    cairo_curve_to(cr, 38, f.h * 0.8, 30, f.h * 0.95, 36, f.h);
    cairo_line_to(cr, 0, f.h);
    cairo_close_path(cr);
    fillSoft(cr, c, 2);
    for (int i = 1; i < 4; ++i) {
        cairo_move_to(cr, i * 13, 4);
        cairo_curve_to(cr, i * 11, f.h * 0.4, i * 6, f.h * 0.6, i * 8, f.h);
        strokeOnly(cr, darker(c, 0.88), 1.5);
    }
    roundedRect(cr, 14, f.h * 0.58, 26, 10, 5);
    fillSoft(cr, palette::gold, 1);
    // Valance: scallops across the top.
    const int scallops = 8;
    for (int i = 0; i < scallops; ++i) {
        const double x = i * f.w / scallops;
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x + f.w / scallops, 0);
        cairo_line_to(cr, x + f.w / scallops, 8);
        cairo_arc(cr, x + f.w / scallops / 2, 8, f.w / scallops / 2, 0, M_PI);
        cairo_close_path(cr);
        fillSoft(cr, c, 1.5);
    }
}

// PopUp_Box.png: the language panel, drawn standing up because the popup turns it a quarter
// clockwise; its header band therefore runs down the left edge, and the globe sits in the free
// slot of the bottom row.
void popupBox(Frame& f) {
    cairo_t* cr = f.cr;
    roundedRect(cr, 3, 3, f.w - 6, f.h - 6, 22);
    fillSoft(cr, hex("#fff6fb"), 4);
    // The inner border runs close to the edge, clear of the language tiles' top row.
    roundedRect(cr, 8, 8, f.w - 16, f.h - 16, 16);
    strokeOnly(cr, palette::pink, 2.5);
    // The bottom row has a free fourth slot: a globe and the word, turned back upright.
    cairo_save(cr);
    cairo_translate(cr, f.w * 0.77, f.h * 0.19);
    cairo_rotate(cr, -M_PI / 2);
    const double r = f.w * 0.085;
    ellipse(cr, 0, -r * 0.3, r, r);
    fillSoft(cr, palette::sky, 2);
    ellipse(cr, 0, -r * 0.3, r * 0.45, r);
    cairo_move_to(cr, -r, -r * 0.3);
    cairo_line_to(cr, r, -r * 0.3);
    strokeOnly(cr, palette::white, 2);
    caption(cr, "Language", 0, r * 1.2, r * 0.5, palette::rose);
    cairo_restore(cr);
}

// The iris of scene changes: an opaque window with a round hole in the middle. At scale 17 the
// hole (radius 24) is wider than the window's diagonal; at scale 1 the transition shuts it with
// a lid cut from the surround near the corner, so the surround is one plain colour.
void iris(Frame& f) {
    cairo_t* cr = f.cr;
    const double r = f.number("radius", 24);
    cairo_rectangle(cr, 0, 0, f.w, f.h);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, f.w / 2, f.h / 2, r, 2 * M_PI, 0);
    setColour(cr, hex("#2b1838"));
    cairo_fill(cr);
}

}  // namespace

void addBackgroundRecipes(RecipeRegistry& registry) {
    registry.add("splash", splash);
    registry.add("title-garden", titleGarden);
    registry.add("level-sky", levelSky);
    registry.add("spa-room", spaRoom);
    registry.add("tool-shelf", toolShelf);
    registry.add("curtain", curtain);
    registry.add("popup-box", popupBox);
    registry.add("iris", iris);
}

}  // namespace assetgen
