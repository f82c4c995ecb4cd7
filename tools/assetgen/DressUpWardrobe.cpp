// The dress-up wardrobe: 28 gowns, 25 hair styles and 21 necklaces, each from its number.
// Number 0 is the plain default (a cream slip, long brown hair, a thin gold chain).
#include <array>
#include <cmath>

#include "DressUpArt.h"
#include "Palette.h"
#include "Shapes.h"

namespace assetgen {
namespace {

const std::array<Rgba, 16>& gownColours() {
    static const std::array<Rgba, 16> colours{
        palette::pink,  palette::sky,    palette::lilac, palette::mint,   palette::gold,  palette::rose,
        palette::blue,  palette::peach,  palette::violet, hex("#4fc3b5"), hex("#ff7f6e"), hex("#d7c4f5"),
        palette::red,   hex("#7fe0e8"),  hex("#a8325e"), palette::white,
    };
    return colours;
}

// A gown from its number: colour, trim, skirt shape, sleeves and pattern.
struct Gown {
    Rgba main = palette::cream;
    Rgba trim = palette::gold;
    int skirt = 0;     // 0 ball gown, 1 A-line, 2 mermaid, 3 short tutu
    int sleeves = 0;   // 0 straps, 1 puffs, 2 off the shoulder
    int pattern = -1;  // -1 none, 0 dots, 1 stars, 2 hearts, 3 stripes, 4 frills, 5 sparkles, 6 lace hem
};

Gown gownFor(int style) {
    Gown g;
    if (style <= 0) {
        g.skirt = 1;
        g.trim = hex("#e9d8b8");
        return g;
    }
    const auto& colours = gownColours();
    g.main = colours[(style * 5) % colours.size()];
    g.trim = colours[(style * 11 + 7) % colours.size()];
    if (g.trim.r == g.main.r && g.trim.g == g.main.g) g.trim = palette::gold;
    g.skirt = style % 4;
    g.sleeves = (style / 4) % 3;
    g.pattern = (style * 3) % 7;
    return g;
}

void skirtPath(cairo_t* cr, int skirt) {
    const double waist = 52, hem = skirt == 3 ? 118 : kDressUpHem - 6;
    const double w = 13;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, -w, waist);
    switch (skirt) {
        case 0:  // ball gown
            cairo_curve_to(cr, -40, waist + 20, -84, hem - 60, -86, hem);
            cairo_curve_to(cr, -40, hem + 10, 40, hem + 10, 86, hem);
            cairo_curve_to(cr, 84, hem - 60, 40, waist + 20, w, waist);
            break;
        case 1:  // A-line
            cairo_line_to(cr, -62, hem);
            cairo_curve_to(cr, -25, hem + 7, 25, hem + 7, 62, hem);
            cairo_line_to(cr, w, waist);
            break;
        case 2:  // mermaid
            cairo_curve_to(cr, -22, waist + 60, -16, hem - 50, -58, hem);
            cairo_curve_to(cr, -20, hem + 8, 20, hem + 8, 58, hem);
            cairo_curve_to(cr, 16, hem - 50, 22, waist + 60, w, waist);
            break;
        default:  // short tutu
            cairo_curve_to(cr, -50, waist + 8, -72, hem - 30, -70, hem);
            for (int i = 0; i < 7; ++i) {
                const double x0 = -70 + i * 20;
                cairo_curve_to(cr, x0 + 4, hem + 7, x0 + 16, hem + 7, x0 + 20, hem);
            }
            cairo_curve_to(cr, 72, hem - 30, 50, waist + 8, w, waist);
            break;
    }
    cairo_close_path(cr);
}

void patternOver(cairo_t* cr, const Gown& g) {
    const Rgba mark = withAlpha(g.trim, 0.85);
    const double hem = g.skirt == 3 ? 118 : kDressUpHem - 6;
    switch (g.pattern) {
        case 0:
            for (int i = 0; i < 40; ++i) {
                ellipse(cr, -80 + (i * 37) % 160, 60 + (i * 53) % static_cast<int>(hem - 60), 2.6, 2.6);
            }
            fillOnly(cr, mark);
            break;
        case 1:
            for (int i = 0; i < 22; ++i) star(cr, -75 + (i * 43) % 150, 66 + (i * 61) % static_cast<int>(hem - 66), 4.5, 2, 5);
            fillOnly(cr, mark);
            break;
        case 2:
            for (int i = 0; i < 20; ++i) heart(cr, -75 + (i * 47) % 150, 66 + (i * 59) % static_cast<int>(hem - 66), 7);
            fillOnly(cr, mark);
            break;
        case 3:
            for (int i = -8; i <= 8; ++i) {
                cairo_move_to(cr, i * 4.0, 52);
                cairo_line_to(cr, i * 11.0, hem + 4);
            }
            strokeOnly(cr, withAlpha(g.trim, 0.5), 2.4);
            break;
        case 4:
            for (int band = 1; band <= 3; ++band) {
                const double y = 52 + (hem - 52) * band / 3.5;
                const double half = 20 + (hem > 150 ? 60 : 50) * band / 3.5;
                for (int i = 0; i < 8; ++i) {
                    const double x = -half + i * half / 4;
                    cairo_new_sub_path(cr);
                    cairo_arc_negative(cr, x + half / 8, y, half / 8, M_PI, 0);
                }
                strokeOnly(cr, lighter(g.main, 0.55), 2.2);
            }
            break;
        case 5:
            for (int i = 0; i < 16; ++i) sparkle(cr, -70 + (i * 41) % 140, 64 + (i * 67) % static_cast<int>(hem - 64), 4.5);
            break;
        case 6:
            for (int i = 0; i < 14; ++i) {
                cairo_new_sub_path(cr);
                cairo_arc(cr, -78 + i * 12, hem - 2, 6, 0, M_PI);
            }
            strokeOnly(cr, palette::white, 2);
            break;
        default: break;
    }
}

}  // namespace

void drawDressUpDress(cairo_t* cr, int style) {
    const Gown g = gownFor(style);
    const double line = 1.4;
    // Skirt under the bodice, clipped pattern.
    skirtPath(cr, g.skirt);
    cairo_save(cr);
    cairo_clip(cr);
    fillVertical(cr, -90, 50, 180, kDressUpHem, lighter(g.main, 0.15), darker(g.main, 0.88));
    patternOver(cr, g);
    cairo_restore(cr);
    skirtPath(cr, g.skirt);
    strokeOnly(cr, darker(g.main, 0.7), line);
    // Bodice: from the neckline down to the waist.
    cairo_new_sub_path(cr);
    if (g.sleeves == 2) {
        cairo_move_to(cr, -27, 6);
        cairo_curve_to(cr, -10, 10, 10, 10, 27, 6);
    } else {
        cairo_move_to(cr, -21, 8);
        cairo_curve_to(cr, -14, 3, -6, 4, 0, 10);
        cairo_curve_to(cr, 6, 4, 14, 3, 21, 8);
    }
    cairo_curve_to(cr, 19, 30, 14, 42, 14, 54);
    cairo_line_to(cr, -14, 54);
    cairo_curve_to(cr, -14, 42, -19, 30, g.sleeves == 2 ? -27 : -21, g.sleeves == 2 ? 6 : 8);
    cairo_close_path(cr);
    fillSoft(cr, g.main, line);
    // Straps, puffs or a band across the shoulders.
    if (g.sleeves == 0) {
        for (int side = -1; side <= 1; side += 2) {
            cairo_move_to(cr, side * 17, 7);
            cairo_line_to(cr, side * 20, -2);
            strokeOnly(cr, darker(g.main, 0.85), 2.6);
        }
    } else if (g.sleeves == 1) {
        for (int side = -1; side <= 1; side += 2) {
            ellipse(cr, side * 26, 5, 9, 8);
            fillSoft(cr, lighter(g.main, 0.25), line);
        }
    } else {
        for (int side = -1; side <= 1; side += 2) {
            ellipse(cr, side * 31, 9, 9, 5);
            fillSoft(cr, lighter(g.main, 0.2), line);
        }
    }
    // Sash and bow at the waist.
    roundedRect(cr, -15, 47, 30, 7, 3);
    fillSoft(cr, g.trim, 1);
    if (style > 0) {
        for (int side = -1; side <= 1; side += 2) {
            polygon(cr, {0, 50.5, side * 9.0, 45.0, side * 9.0, 56.0});
            fillSoft(cr, g.trim, 1);
        }
        ellipse(cr, 0, 50.5, 2.6, 2.6);
        fillOnly(cr, darker(g.trim, 0.8));
        // A gem on the bodice.
        ellipse(cr, 0, 16, 2.2, 2.2);
        fillOnly(cr, palette::white);
    }
}

// --- Necklaces --------------------------------------------------------------------------------

void drawDressUpNecklace(cairo_t* cr, int style) {
    const Rgba gems[] = {palette::rose, palette::sky, palette::mint, palette::violet, palette::red, palette::gold,
                         hex("#4fc3b5"), palette::pink};
    const bool silver = style % 3 == 1;
    const Rgba chain = silver ? hex("#d8dce6") : palette::gold;
    const Rgba gem = gems[style % 8];
    const int kind = style <= 0 ? -1 : style % 7;  // -1 the plain chain
    // The chain rests round the base of the neck.
    const auto chainPath = [&](double drop) {
        cairo_move_to(cr, -12, -7);
        cairo_curve_to(cr, -11, drop * 0.7, 11, drop * 0.7, 12, -7);
    };
    if (kind == 2) {  // pearls
        for (int row = 0; row < (style > 10 ? 2 : 1); ++row) {
            for (int i = 0; i <= 12; ++i) {
                const double t = i / 12.0, a = M_PI * (1 - t);
                ellipse(cr, 12 * std::cos(a), -7 + (9 + row * 4) * std::sin(a) + row * 1.5, 1.9, 1.9);
            }
            fillSoft(cr, palette::cream, 0.6);
        }
        return;
    }
    if (kind == 5) {  // a choker
        cairo_move_to(cr, -11, -9);
        cairo_curve_to(cr, -8, -4, 8, -4, 11, -9);
        strokeOnly(cr, darker(gem, 0.7), 3.4);
        ellipse(cr, 0, -5, 2.6, 2.6);
        fillSoft(cr, chain, 0.6);
        return;
    }
    chainPath(kind < 0 ? 9 : 12);
    strokeOnly(cr, darker(chain, 0.9), kind < 0 ? 0.9 : 1.3);
    const double py = kind < 0 ? 4 : 7.5;
    switch (kind) {
        case -1:
            ellipse(cr, 0, py, 1.4, 1.8);
            fillOnly(cr, chain);
            break;
        case 0:
            heart(cr, 0, py + 2, 7);
            fillSoft(cr, gem, 0.7);
            break;
        case 1:
            polygon(cr, {0, py - 3.5, 3.5, py + 1, 0, py + 6, -3.5, py + 1});
            fillSoft(cr, gem, 0.7);
            break;
        case 3:
            star(cr, 0, py + 1.5, 4.5, 2, 5);
            fillSoft(cr, chain, 0.6);
            ellipse(cr, 0, py + 1.5, 1.2, 1.2);
            fillOnly(cr, gem);
            break;
        case 4:
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5;
                ellipse(cr, 2.3 * std::cos(a), py + 2 + 2.3 * std::sin(a), 1.7, 1.7);
            }
            fillSoft(cr, gem, 0.5);
            ellipse(cr, 0, py + 2, 1.3, 1.3);
            fillOnly(cr, palette::gold);
            break;
        default:  // a drop with two side gems
            ellipse(cr, 0, py + 2, 2.6, 3.6);
            fillSoft(cr, gem, 0.7);
            for (int side = -1; side <= 1; side += 2) {
                ellipse(cr, side * 6, py - 1.5, 1.5, 1.5);
                fillSoft(cr, gem, 0.5);
            }
            break;
    }
    ellipse(cr, -0.8, py + 0.5, 0.7, 0.7);
    fillOnly(cr, withAlpha(palette::white, 0.9));
}

// --- Hair -------------------------------------------------------------------------------------

namespace {

struct Hairdo {
    Rgba colour = palette::hair;
    int shape = 0;   // back styles: 0 straight, 1 wavy, 2 curly, 3 braid; others: 4 bob, 5 pixie, 6 bun,
                     // 7 pigtails, 8 side braid, 9 high ponytail, 10 puffs
    int length = 110;
    int bangs = 0;   // 0 fringe, 1 side swept, 2 centre parting
    int ornament = 0;  // 0 none, 1 tiara, 2 bow, 3 flower, 4 headband
};

Hairdo hairdoFor(int style) {
    static const Rgba colours[] = {palette::hair,     palette::blonde,  hex("#3a2a2a"), hex("#c0502a"),
                                   palette::pink,     palette::lilac,   hex("#f3ead2"), hex("#7a4a2a"),
                                   hex("#2f3f7a"),    hex("#e08a3a"),   hex("#5a3a22"), hex("#f2a5c8")};
    Hairdo h;
    if (style <= 0) return h;
    h.colour = colours[style % 12];
    const bool back = style == 2 || style == 3 || style == 7 || style == 8 || style == 11 || style == 13 ||
                      style == 15 || style == 17 || style == 18;
    h.shape = back ? style % 4 : 4 + style % 7;
    h.length = back ? 90 + (style * 13) % 50 : 0;
    h.bangs = style % 3;
    h.ornament = (style * 7) % 5;
    return h;
}

const double R = kDressUpHeadR;

void backMass(cairo_t* cr, const Hairdo& h) {
    const double L = h.length, W = R * (h.shape == 2 ? 1.75 : 1.45);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, R * 1.13, M_PI, 2 * M_PI);
    if (h.shape == 1 || h.shape == 2) {
        const int waves = h.shape == 2 ? 7 : 4;
        cairo_curve_to(cr, R * 1.3, R * 0.5, W, L * 0.4, W * 0.9, L * 0.7);
        for (int i = 0; i < waves; ++i) {
            const double x0 = W * 0.9 - i * (W * 1.8 / waves), x1 = x0 - W * 1.8 / waves;
            cairo_curve_to(cr, x0, L + 8, x1, L + 8, x1, L * (i % 2 ? 0.96 : 1.0));
        }
        cairo_curve_to(cr, -W, L * 0.4, -R * 1.3, R * 0.5, -R * 1.13, 0);
    } else {
        cairo_curve_to(cr, R * 1.25, R * 0.6, W, L * 0.5, W * 0.85, L);
        cairo_curve_to(cr, W * 0.3, L + 6, -W * 0.3, L + 6, -W * 0.85, L);
        cairo_curve_to(cr, -W, L * 0.5, -R * 1.25, R * 0.6, -R * 1.13, 0);
    }
    cairo_close_path(cr);
    fillSoft(cr, darker(h.colour, 0.92), 1.4);
    if (h.shape == 3) {  // a braid down the back, seen between the shoulders
        for (int i = 0; i < 6; ++i) {
            ellipse(cr, (i % 2 ? 2.5 : -2.5), L * 0.5 + i * 9, 6, 5.5);
        }
        fillSoft(cr, h.colour, 1);
    }
    // A few strands.
    for (int i = -2; i <= 2; ++i) {
        cairo_move_to(cr, i * R * 0.35, R * 0.6);
        cairo_curve_to(cr, i * R * 0.45, L * 0.5, i * R * 0.3, L * 0.7, i * R * 0.4, L * 0.9);
    }
    strokeOnly(cr, withAlpha(darker(h.colour, 0.75), 0.5), 1);
}

// The hair over the head, the side locks and whatever the style keeps in front.
void frontShapes(cairo_t* cr, const Hairdo& h) {
    const Rgba c = h.colour;
    // Crown over the head.
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, -R * 0.05, R * 1.1, M_PI * 0.92, M_PI * 2.08);
    cairo_close_path(cr);
    fillSoft(cr, c, 1.3);
    switch (h.shape) {
        case 4: {  // bob to the chin
            cairo_new_sub_path(cr);
            cairo_move_to(cr, -R * 1.1, -R * 0.1);
            cairo_curve_to(cr, -R * 1.25, R * 0.6, -R * 1.2, R * 1.05, -R * 0.75, R * 1.05);
            cairo_line_to(cr, R * 0.75, R * 1.05);
            cairo_curve_to(cr, R * 1.2, R * 1.05, R * 1.25, R * 0.6, R * 1.1, -R * 0.1);
            cairo_close_path(cr);
            fillSoft(cr, c, 1.3);
            break;
        }
        case 5:  // pixie: tufts over the ears
            for (int side = -1; side <= 1; side += 2) {
                ellipse(cr, side * R * 0.95, R * 0.05, R * 0.25, R * 0.42);
                fillSoft(cr, c, 1.2);
            }
            break;
        case 6:  // bun on top
            ellipse(cr, 0, -R * 1.25, R * 0.5, R * 0.42);
            fillSoft(cr, c, 1.3);
            break;
        case 7:  // pigtails
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, side * R * 0.95, -R * 0.3);
                cairo_curve_to(cr, side * R * 1.9, -R * 0.1, side * R * 1.7, R * 1.5, side * R * 1.35, R * 1.9);
                cairo_curve_to(cr, side * R * 1.2, R * 1.2, side * R * 1.2, R * 0.4, side * R * 0.95, R * 0.2);
                cairo_close_path(cr);
                fillSoft(cr, c, 1.2);
                ellipse(cr, side * R * 1.05, -R * 0.15, 3.2, 3.2);
                fillOnly(cr, palette::rose);
            }
            break;
        case 8:  // one braid over the left shoulder
            for (int i = 0; i < 7; ++i) {
                ellipse(cr, -R * 0.95 - (i % 2) * 2, R * 0.15 + i * 8, 6.5, 5.5);
            }
            fillSoft(cr, c, 1.1);
            break;
        case 9:  // high ponytail swinging to the right
            cairo_new_sub_path(cr);
            cairo_move_to(cr, R * 0.4, -R * 1.05);
            cairo_curve_to(cr, R * 1.8, -R * 1.5, R * 2.0, R * 0.2, R * 1.5, R * 1.2);
            cairo_curve_to(cr, R * 1.4, R * 0.3, R * 1.2, -R * 0.6, R * 0.7, -R * 0.8);
            cairo_close_path(cr);
            fillSoft(cr, c, 1.2);
            break;
        case 10:  // two puffs
            for (int side = -1; side <= 1; side += 2) {
                for (int i = 0; i < 6; ++i) {
                    const double a = i * M_PI / 3;
                    ellipse(cr, side * R * 0.85 + 5 * std::cos(a), -R * 0.95 + 5 * std::sin(a), 6.5, 6.5);
                }
                fillSoft(cr, c, 1);
            }
            break;
        default:  // long styles: side locks in front of the shoulders
            for (int side = -1; side <= 1; side += 2) {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, side * R * 1.1, -R * 0.2);
                cairo_curve_to(cr, side * R * 1.3, R * 0.8, side * R * 1.25, R * 1.5, side * R * 1.05, R * 2.0);
                cairo_curve_to(cr, side * R * 0.9, R * 1.4, side * R * 0.85, R * 0.8, side * R * 0.88, R * 0.1);
                cairo_close_path(cr);
                fillSoft(cr, c, 1.2);
            }
            break;
    }
}

void bangs(cairo_t* cr, const Hairdo& h) {
    const Rgba c = h.colour;
    cairo_new_sub_path(cr);
    switch (h.bangs) {
        case 0:  // a rounded fringe
            cairo_arc(cr, 0, -R * 0.05, R * 0.95, M_PI * 1.05, M_PI * 1.95);
            for (int i = 0; i < 6; ++i) {
                const double x0 = R * 0.9 - i * R * 0.3, x1 = x0 - R * 0.3;
                cairo_curve_to(cr, x0 - 2, -R * 0.3, x1 + 2, -R * 0.3, x1, -R * 0.42);
            }
            break;
        case 1:  // swept to one side
            cairo_arc(cr, 0, -R * 0.05, R * 0.95, M_PI * 1.05, M_PI * 1.95);
            cairo_curve_to(cr, R * 0.5, -R * 0.6, -R * 0.2, -R * 0.2, -R * 0.92, -R * 0.05);
            break;
        default:  // parted in the middle
            cairo_arc(cr, 0, -R * 0.05, R * 0.95, M_PI * 1.05, M_PI * 1.95);
            cairo_curve_to(cr, R * 0.5, -R * 0.55, R * 0.1, -R * 0.8, 0, -R * 0.88);
            cairo_curve_to(cr, -R * 0.1, -R * 0.8, -R * 0.5, -R * 0.55, -R * 0.92, -R * 0.1);
            break;
    }
    cairo_close_path(cr);
    fillSoft(cr, c, 1.2);
    // Shine.
    cairo_new_sub_path(cr);
    cairo_arc(cr, -R * 0.1, -R * 0.3, R * 0.75, M_PI * 1.2, M_PI * 1.45);
    strokeOnly(cr, withAlpha(palette::white, 0.45), 2);
}

void ornament(cairo_t* cr, const Hairdo& h) {
    switch (h.ornament) {
        case 1:
            polygon(cr, {-R * 0.4, -R * 0.98, -R * 0.3, -R * 1.35, -R * 0.14, -R * 1.1, 0, -R * 1.45, R * 0.14,
                         -R * 1.1, R * 0.3, -R * 1.35, R * 0.4, -R * 0.98});
            fillSoft(cr, palette::gold, 1);
            ellipse(cr, 0, -R * 1.15, 2.2, 2.2);
            fillOnly(cr, palette::rose);
            break;
        case 2:
            for (int side = -1; side <= 1; side += 2) {
                polygon(cr, {R * 0.75, -R * 0.8, R * 0.75 + side * 9.0, -R * 0.8 - 6, R * 0.75 + side * 9.0, -R * 0.8 + 6});
                fillSoft(cr, palette::rose, 1);
            }
            ellipse(cr, R * 0.75, -R * 0.8, 2.6, 2.6);
            fillOnly(cr, darker(palette::rose, 0.8));
            break;
        case 3:
            for (int i = 0; i < 5; ++i) {
                const double a = i * 2 * M_PI / 5;
                ellipse(cr, -R * 0.8 + 4 * std::cos(a), -R * 0.7 + 4 * std::sin(a), 3.4, 3.4);
            }
            fillSoft(cr, palette::white, 0.8);
            ellipse(cr, -R * 0.8, -R * 0.7, 2, 2);
            fillOnly(cr, palette::gold);
            break;
        case 4:
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, -R * 0.05, R * 1.0, M_PI * 1.12, M_PI * 1.88);
            strokeOnly(cr, palette::violet, 3.2);
            break;
        default: break;
    }
}

}  // namespace

void drawDressUpHair(cairo_t* cr, int style, HairPart part) {
    const Hairdo h = hairdoFor(style);
    const bool longHair = h.shape <= 3;
    if (part != HairPart::Front && longHair) backMass(cr, h);
    if (part == HairPart::Back) return;
    cairo_push_group(cr);
    frontShapes(cr, h);
    // The face stays clear; the fringe then falls over the forehead.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    ellipse(cr, 0, R * 0.08, R * 0.9, R * 0.98);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    bangs(cr, h);
    ornament(cr, h);
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
}

void drawDressUpHead(cairo_t* cr) {
    ellipse(cr, 0, R * 0.05, R * 0.95, R * 0.98);
    fillSoft(cr, palette::skin, 1.2);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, side * R * 0.36, R * 0.05, R * 0.12, R * 0.16);
        fillOnly(cr, palette::ink);
        ellipse(cr, side * R * 0.55, R * 0.4, R * 0.13, R * 0.08);
        fillOnly(cr, withAlpha(palette::blush, 0.7));
    }
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, R * 0.45, R * 0.14, 0.4, M_PI - 0.4);
    strokeOnly(cr, palette::rose, 1.6);
}

}  // namespace assetgen
