// Particle pictures: small white or tinted shapes the particle lists colour and scale.
#include <algorithm>
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// Fills a disc whose alpha falls from c.a at the centre to 80% of it at core, a fraction of r,
// then to 0 at the rim. With c.a = 0.8 and core = 0.35 that is 0.64 at 0.35 r. The rim keeps the
// same rgb, so the edge fades without a change of tint.
void radial(cairo_t* cr, double cx, double cy, double r, Rgba c, double core) {
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, c.a);
    cairo_pattern_add_color_stop_rgba(p, core, c.r, c.g, c.b, c.a * 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0);
    cairo_set_source(cr, p);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this drops ours; without it each call
    // would leak one.
    cairo_pattern_destroy(p);
}

// params: shape ("star", "glow", "sparkle", "bubble", "puff", "drop", "heart").
void particleTexture(Frame& f) {
    cairo_t* cr = f.cr;
    const std::string shape = f.text("shape", "glow");
    const double cx = f.w / 2, cy = f.h / 2, r = std::min(f.w, f.h) / 2;
    const Rgba white = palette::white;
    if (shape == "star") {
        star(cr, cx, cy, r * 0.95, r * 0.42, 5);
        fillOnly(cr, white);
    } else if (shape == "sparkle") {
        radial(cr, cx, cy, r * 0.6, white, 0.2);
        sparkle(cr, cx, cy, r * 0.98);
    } else if (shape == "bubble") {
        ellipse(cr, cx, cy, r * 0.85, r * 0.85);
        strokeOnly(cr, withAlpha(white, 0.9), r * 0.12);
        ellipse(cr, cx - r * 0.3, cy - r * 0.3, r * 0.18, r * 0.18);
        fillOnly(cr, white);
    } else if (shape == "puff") {
        radial(cr, cx, cy, r, withAlpha(white, 0.8), 0.35);
    } else if (shape == "drop") {
        // Tip first, then the right side, a half circle through the bottom and the mirrored left
        // side. The arc starts where the curve ends, so no joining line appears; the drop spans cy
        // - 0.95 r to cy + 0.9 r.
        cairo_move_to(cr, cx, cy - r * 0.95);
        cairo_curve_to(cr, cx + r * 0.2, cy - r * 0.3, cx + r * 0.6, cy, cx + r * 0.6, cy + r * 0.3);
        cairo_arc(cr, cx, cy + r * 0.3, r * 0.6, 0, M_PI);
        cairo_curve_to(cr, cx - r * 0.6, cy, cx - r * 0.2, cy - r * 0.3, cx, cy - r * 0.95);
        fillOnly(cr, white);
    } else if (shape == "heart") {
        heart(cr, cx, cy + r * 0.1, r * 1.6);
        fillOnly(cr, white);
    } else {
        // Serves "glow" and also a shape name not listed above.
        radial(cr, cx, cy, r, white, 0.25);
    }
}

// star-%d_anim.png: the play button's twinkle, growing and turning over its three frames.
void twinkle(Frame& f) {
    const int frame = static_cast<int>(f.number("frame", 1));
    // On a 64 by 64 canvas frame 1 gives 32 * 0.72 = 23.04 and frame 2 gives 32 * 0.94 = 30.08.
    const double r = std::min(f.w, f.h) / 2 * (0.5 + 0.22 * frame);
    radial(f.cr, f.w / 2, f.h / 2, r * 0.7, withAlpha(palette::gold, 0.7), 0.2);
    star(f.cr, f.w / 2, f.h / 2, r, r * 0.3, 4, frame * 0.35);
    fillOnly(f.cr, palette::white);
}

}  // namespace

void addParticleTextureRecipes(RecipeRegistry& registry) {
    registry.add("particle", particleTexture);
    registry.add("twinkle", twinkle);
}

}  // namespace assetgen
