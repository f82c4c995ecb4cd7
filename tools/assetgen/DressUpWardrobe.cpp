// The dress-up wardrobe: 28 gowns and 21 necklaces, each from its number (hair: DressUpHair.cpp).
// Number 0 is the plain default (a cream slip, a thin gold chain).
#include <array>
#include <cmath>

#include "DressUpArt.h"
#include "Palette.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// The table is built on the first call and then shared by reference. gownFor picks colours by
// position, so reordering or resizing it recolours existing gowns.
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

// Turns a number into a gown by remainders alone, with no stored list, so the same number gives
// the same gown on each call.
Gown gownFor(int style) {
    Gown g;
    // Negative numbers take the plain slip too, which keeps them out of the remainders below,
    // where they would not give valid positions.
    if (style <= 0) {
        g.skirt = 1;
        g.trim = hex("#e9d8b8");
        return g;
    }
    const auto& colours = gownColours();
    // 5 shares no factor with 16, so sixteen numbers in a row get sixteen different main colours.
    // Style 1 takes entry 5, rose.
    g.main = colours[(style * 5) % colours.size()];
    // Style 1 gives 18 % 16 = 2, lilac. One of 5n and 11n + 7 is even and the other odd, so main
    // and trim never share a table position.
    g.trim = colours[(style * 11 + 7) % colours.size()];
    if (g.trim.r == g.main.r && g.trim.g == g.main.g) g.trim = palette::gold;
    // The traits cycle at different lengths (4, 12 and 7) to vary the mix. Style 14 is a mermaid
    // (14 % 4 = 2) with straps (3 % 3 = 0) and dots (42 % 7 = 0).
    g.skirt = style % 4;
    g.sleeves = (style / 4) % 3;
    g.pattern = (style * 3) % 7;
    return g;
}

// Only builds the outline, from the left waist round the hem to the right waist; the caller clips
// or strokes it. Each case must end at (w, waist) so that closing the path draws the waist line.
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
                // Seven scallops of 20 cover the hem from -70 to 70; the last starts at 50 and
                // ends where the right side begins.
                const double x0 = -70 + i * 20;
                cairo_curve_to(cr, x0 + 4, hem + 7, x0 + 16, hem + 7, x0 + 20, hem);
            }
            cairo_curve_to(cr, 72, hem - 30, 50, waist + 8, w, waist);
            break;
    }
    cairo_close_path(cr);
}

// Marks are spread over a box wider than most skirts, so the caller must have clipped to the skirt
// first.
void patternOver(cairo_t* cr, const Gown& g) {
    const Rgba mark = withAlpha(g.trim, 0.85);
    // Must match the hem in skirtPath, or the marks end short of the skirt or fall outside it.
    const double hem = g.skirt == 3 ? 118 : kDressUpHem - 6;
    switch (g.pattern) {
        case 0:
            for (int i = 0; i < 40; ++i) {
                // Multiplying and taking remainders scatters the dots without random numbers. On
                // the tutu, i = 5 gives x = -80 + 185 % 160 = -55 and y = 60 + 265 % 58 = 93. The
                // hem must stay below y = 60 to keep the divisor positive.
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
                // Stripes are 4 apart at the waist and 11 apart at the hem, following the flare;
                // the clip trims those that start outside the narrow waist.
                cairo_move_to(cr, i * 4.0, 52);
                cairo_line_to(cr, i * 11.0, hem + 4);
            }
            strokeOnly(cr, withAlpha(g.trim, 0.5), 2.4);
            break;
        case 4:
            for (int band = 1; band <= 3; ++band) {
                // Dividing by 3.5 instead of 3 keeps the last frill above the hem: on the tutu it
                // lies at about y = 108.6 of 118.
                const double y = 52 + (hem - 52) * band / 3.5;
                const double half = 20 + (hem > 150 ? 60 : 50) * band / 3.5;
                for (int i = 0; i < 8; ++i) {
                    // Eight arcs, each half / 4 wide, exactly fill the span from -half to half.
                    const double x = -half + i * half / 4;
                    cairo_new_sub_path(cr);
                    // Going backwards from pi to 0 passes the downward side, so each frill sags.
                    // The new sub-path avoids a line joining it to the previous arc.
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
                // Radius 6 at a spacing of 12 makes the lace loops touch; they hang from just
                // above the hem, and the clip cuts the ends on narrower skirts.
                cairo_arc(cr, -78 + i * 12, hem - 2, 6, 0, M_PI);
            }
            strokeOnly(cr, palette::white, 2);
            break;
        default: break;
    }
}

}  // namespace

// Draws around x = 0 with y growing downwards; callers place and scale it. Later parts cover
// earlier ones: skirt, bodice, sleeves, then sash.
void drawDressUpDress(cairo_t* cr, int style) {
    const Gown g = gownFor(style);
    const double line = 1.4;
    // Skirt under the bodice, clipped pattern.
    skirtPath(cr, g.skirt);
    cairo_save(cr);
    // cairo_clip uses up the path, so the skirt is traced again for its outline. The restore comes
    // first, or the clip would cut off the outer half of that line.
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
    // The last point must repeat the neckline's start, which differs for off-the-shoulder gowns:
    // (-27, 6) instead of (-21, 8).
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
            // Puffs are painted after the bodice so that they overlap its upper corners.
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
    // The sash spans y 47 to 54 and hides the join between the skirt's top at 52 and the bodice's
    // end at 54.
    fillSoft(cr, g.trim, 1);
    // The plain slip keeps its sash but gets no bow or gem.
    if (style > 0) {
        for (int side = -1; side <= 1; side += 2) {
            // Both bow halves meet at y = 50.5, the middle of the sash, where the knot then covers
            // their tips.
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
    // Kind, metal and gem cycle separately: style 10 is a star (10 % 7 = 3) on silver (10 % 3 = 1)
    // with a mint gem (10 % 8 = 2).
    const int kind = style <= 0 ? -1 : style % 7;  // -1 the plain chain
    // The chain rests round the base of the neck.
    const auto chainPath = [&](double drop) {
        cairo_move_to(cr, -12, -7);
        // drop steers the curve and is not its lowest point: 12 brings the chain down to about y =
        // 4.6, and 9 to about 3, close to where the pendants start.
        cairo_curve_to(cr, -11, drop * 0.7, 11, drop * 0.7, 12, -7);
    };
    if (kind == 2) {  // pearls
        // Of the pearl styles 2, 9 and 16, the last is past 10 and gets a second row.
        for (int row = 0; row < (style > 10 ? 2 : 1); ++row) {
            for (int i = 0; i <= 12; ++i) {
                // The angle runs from pi to 0, laying 13 pearls from left to right. The middle one
                // hangs at y = 2 in the first row and 7.5 in the second.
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
        // Pearls and choker return early, so they get neither the chain nor the pendant highlight
        // below.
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
                // Five petals stand 72 degrees apart, and the gold centre is drawn afterwards to
                // cover where they meet.
                const double a = i * 2 * M_PI / 5;
                ellipse(cr, 2.3 * std::cos(a), py + 2 + 2.3 * std::sin(a), 1.7, 1.7);
            }
            fillSoft(cr, gem, 0.5);
            ellipse(cr, 0, py + 2, 1.3, 1.3);
            fillOnly(cr, palette::gold);
            break;
        // Kinds 2 and 5 have already returned, so only kind 6 arrives here.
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

}  // namespace assetgen
