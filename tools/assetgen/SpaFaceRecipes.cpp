// The spa princess, piece by piece. Body, eyes, lashes, brows, lips, masks, dirt and towel are
// separate pictures standing at their own positions (some inside the face layer, scaled 0.9);
// each is drawn from one face model in layout coordinates, so the pieces meet on screen.
// Pictures of one kind (eyeballs, lips, masks) share a canvas and draw around its centre.
#include <algorithm>
#include <cmath>

#include "PrincessArt.h"
#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// The face on screen, in layout coordinates; sizes in window points.
constexpr double kFaceX = 520, kFaceY = 470, kFaceHalfW = 88, kFaceHalfH = 86;
constexpr double kEyeY = 490, kEyeLeftX = 430, kEyeRightX = 596, kEyeHalfW = 16, kEyeHalfH = 12.5;
constexpr double kNoseX = 520, kNoseY = 392, kMouthX = 519, kMouthY = 315;

bool isLeft(const Frame& f) { return f.text("side", "left") == "left"; }

Point eyeCentre(const Frame& f, bool left) { return f.design(left ? kEyeLeftX : kEyeRightX, kEyeY); }

void faceOval(const Frame& f) {
    const Point c = f.design(kFaceX, kFaceY);
    ellipse(f.cr, c.x, c.y, kFaceHalfW, kFaceHalfH);
}

// P1_Body.png: hair falling behind, shoulders in a bathrobe, neck, ears and the bare face.
void spaBody(Frame& f) {
    cairo_t* cr = f.cr;
    const Point c = f.design(kFaceX, kFaceY);
    const Rgba hair = colourFrom(*f.params, "hair", palette::hair);
    // Hair behind the head and down the back.
    cairo_new_sub_path(cr);
    cairo_arc(cr, c.x, c.y, kFaceHalfW * 1.14, M_PI, 2 * M_PI);
    cairo_line_to(cr, c.x + kFaceHalfW * 1.2, c.y + 120);
    cairo_line_to(cr, c.x - kFaceHalfW * 1.2, c.y + 120);
    cairo_close_path(cr);
    fillSoft(cr, hair, 2);
    // Shoulders in a white robe with a V of skin.
    const double top = c.y + kFaceHalfH * 1.1;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - 150, f.h);
    cairo_curve_to(cr, c.x - 150, top + 20, c.x - 90, top, c.x, top);
    cairo_curve_to(cr, c.x + 90, top, c.x + 150, top + 20, c.x + 150, f.h);
    cairo_close_path(cr);
    fillSoft(cr, palette::white, 2);
    polygon(cr, {c.x - 26, top + 1, c.x + 26, top + 1, c.x, top + 60});
    fillOnly(cr, palette::skin);
    cairo_move_to(cr, c.x - 34, top);
    cairo_line_to(cr, c.x + 4, top + 75);
    cairo_move_to(cr, c.x + 34, top);
    cairo_line_to(cr, c.x - 4, top + 75);
    strokeOnly(cr, palette::pink, 5);
    roundedRect(cr, c.x - 20, c.y + kFaceHalfH * 0.6, 40, kFaceHalfH * 0.55, 10);
    fillOnly(cr, darker(palette::skin, 0.95));
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, c.x + side * kFaceHalfW * 0.98, c.y + 2, 12, 16);
        fillSoft(cr, palette::skin, 1.5);
    }
    faceOval(f);
    fillSoft(cr, palette::skin, 2);
    // The eye whites and eyeballs lie under the body (z 3 below its 4): the face has holes there.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    for (bool left : {true, false}) almond(cr, eyeCentre(f, left), kEyeHalfW - 1, kEyeHalfH - 1);
    cairo_fill(cr);
    cairo_restore(cr);
    for (bool left : {true, false}) almond(cr, eyeCentre(f, left), kEyeHalfW - 1, kEyeHalfH - 1);
    strokeOnly(cr, darker(palette::skin, 0.8), 1.2);
    // Nose and cheeks (eyes, brows and lips are their own pictures).
    const Point nose = f.design(kNoseX, kNoseY);
    cairo_new_sub_path(cr);
    cairo_arc(cr, nose.x, nose.y - 2, 5, 0.3, M_PI - 0.3);
    strokeOnly(cr, darker(palette::skin, 0.8), 1.8);
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, c.x + side * 52, c.y + 30, 14, 8);
        fillOnly(cr, withAlpha(palette::blush, 0.6));
    }
}

void eyeWhite(Frame& f) {
    const Point c = eyeCentre(f, isLeft(f));
    almond(f.cr, c, kEyeHalfW, kEyeHalfH);
    fillSoft(f.cr, palette::white, 1.2);
}

// Eye_ball_*.png: iris and pupil around the canvas centre (the game moves it within the eye).
void eyeball(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba iris = colourFrom(*f.params, "fill", hex("#7a4fb0"));
    const double cx = f.w / 2, cy = f.h / 2, r = std::min(f.w, f.h) / 2 * 0.9;
    ellipse(cr, cx, cy, r, r);
    fillSoft(cr, iris, 1);
    ellipse(cr, cx, cy, r * 0.5, r * 0.5);
    fillOnly(cr, palette::ink);
    ellipse(cr, cx - r * 0.35, cy - r * 0.35, r * 0.28, r * 0.28);
    fillOnly(cr, palette::white);
}

void eyeLashes(Frame& f) {
    cairo_t* cr = f.cr;
    const bool left = isLeft(f);
    const Point c = eyeCentre(f, left);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - kEyeHalfW - 1, c.y + 1);
    cairo_curve_to(cr, c.x - kEyeHalfW * 0.6, c.y - kEyeHalfH * 1.35, c.x + kEyeHalfW * 0.6, c.y - kEyeHalfH * 1.35,
                   c.x + kEyeHalfW + 1, c.y + 1);
    strokeOnly(cr, palette::ink, 2.6);
    const double out = left ? -1 : 1;
    for (int i = 0; i < 3; ++i) {
        const double x = c.x + out * (kEyeHalfW * (0.4 + i * 0.28));
        const double y = c.y - kEyeHalfH * (1.0 - i * 0.25);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + out * 4, y - 4.5);
        strokeOnly(cr, palette::ink, 1.6);
    }
}

// Eye_Animation.png: both eyes shut (skin lids with a lash line), shown while the eyes close.
void closedEyes(Frame& f) {
    cairo_t* cr = f.cr;
    for (bool left : {true, false}) {
        const Point c = eyeCentre(f, left);
        almond(cr, c, kEyeHalfW + 1.5, kEyeHalfH + 1.5);
        fillOnly(cr, palette::skin);
        cairo_new_sub_path(cr);
        cairo_move_to(cr, c.x - kEyeHalfW, c.y);
        cairo_curve_to(cr, c.x - kEyeHalfW * 0.5, c.y + kEyeHalfH * 0.8, c.x + kEyeHalfW * 0.5,
                       c.y + kEyeHalfH * 0.8, c.x + kEyeHalfW, c.y);
        strokeOnly(cr, palette::ink, 2.4);
        for (int i = -1; i <= 1; ++i) {
            const double x = c.x + i * kEyeHalfW * 0.5;
            cairo_move_to(cr, x, c.y + kEyeHalfH * 0.6);
            cairo_line_to(cr, x + i * 2, c.y + kEyeHalfH * 0.6 + 4);
            strokeOnly(cr, palette::ink, 1.4);
        }
    }
}

void brow(Frame& f) {
    const bool left = isLeft(f);
    const Rgba c = colourFrom(*f.params, "fill", darker(palette::hair, 0.8));
    cairo_new_sub_path(f.cr);
    const double w = f.w, h = f.h;
    cairo_move_to(f.cr, left ? w * 0.1 : w * 0.9, h * 0.7);
    cairo_curve_to(f.cr, w * 0.35, h * 0.15, w * 0.65, h * 0.15, left ? w * 0.92 : w * 0.08, h * 0.55);
    strokeOnly(f.cr, c, h * 0.28);
}

// One stray brow hair; the eight differ in lean.
void browHair(Frame& f) {
    const double lean = (f.number("index", 1) - 4.5) * 0.5;
    cairo_move_to(f.cr, f.w / 2 - lean, f.h * 0.9);
    cairo_curve_to(f.cr, f.w / 2, f.h * 0.5, f.w / 2 + lean, f.h * 0.3, f.w / 2 + lean * 1.4, f.h * 0.1);
    strokeOnly(f.cr, darker(palette::hair, 0.6), std::max(1.0, f.w * 0.22));
}

void lips(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = colourFrom(*f.params, "fill", hex("#f07a96"));
    const double cx = f.w / 2, cy = f.h / 2, hw = 20, hh = 8;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - hw, cy);
    cairo_curve_to(cr, cx - hw * 0.6, cy - hh, cx - hw * 0.2, cy - hh * 1.1, cx, cy - hh * 0.55);
    cairo_curve_to(cr, cx + hw * 0.2, cy - hh * 1.1, cx + hw * 0.6, cy - hh, cx + hw, cy);
    cairo_curve_to(cr, cx + hw * 0.6, cy + hh * 1.3, cx - hw * 0.6, cy + hh * 1.3, cx - hw, cy);
    cairo_close_path(cr);
    fillSoft(cr, c, 1.2);
    cairo_move_to(cr, cx - hw * 0.8, cy + 0.5);
    cairo_curve_to(cr, cx - hw * 0.3, cy + 2.5, cx + hw * 0.3, cy + 2.5, cx + hw * 0.8, cy + 0.5);
    strokeOnly(cr, darker(c, 0.7), 1);
    ellipse(cr, cx - hw * 0.35, cy + hh * 0.45, hw * 0.15, hh * 0.15);
    fillOnly(cr, withAlpha(palette::white, 0.6));
}

// A facial mask: cream over the whole face with holes for the eyes and the mouth.
void mask(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba c = colourFrom(*f.params, "fill", palette::sky);
    faceOval(f);
    for (bool left : {true, false}) almond(cr, eyeCentre(f, left), kEyeHalfW + 4, kEyeHalfH + 4);
    const Point mouth = f.design(kMouthX, kMouthY);
    ellipse(cr, mouth.x, mouth.y, 25, 12);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    setColour(cr, withAlpha(c, 0.95));
    cairo_fill(cr);
    for (int i = 0; i < 40; ++i) {  // a few lighter flecks, placed by a fixed rule
        const Point p = f.design(kFaceX - 150 + (i * 73) % 300, kFaceY - 180 + (i * 137) % 360);
        ellipse(cr, p.x, p.y, 3, 2.2);
    }
    fillOnly(cr, lighter(c, 0.45));
    cairo_restore(cr);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
}

// Dirt blotches on forehead and cheeks. params: variant (1 or 2 scatter them differently).
void dirt(Frame& f) {
    cairo_t* cr = f.cr;
    const int variant = static_cast<int>(f.number("variant", 1));
    const double spots[][2] = {{-50, -45}, {40, -55}, {-60, 25}, {62, 20}, {-20, -62}, {25, 40}, {-42, 50}, {70, -20}};
    const Point c = f.design(kFaceX, kFaceY);
    for (int i = 0; i < 8; ++i) {
        if ((i + variant) % 3 == 0) continue;
        const double x = c.x + spots[i][0] * (variant == 1 ? 1 : -0.9), y = c.y + spots[i][1] * (variant == 1 ? 1 : 0.85);
        for (int j = 0; j < 3; ++j) ellipse(cr, x + (j - 1) * 5, y + ((j * 7) % 5 - 2), 6 - j, 4.5 - j * 0.8);
        fillOnly(cr, withAlpha(hex("#8d6a4a"), 0.55));
    }
}

void noseDirt(Frame& f) {
    for (int i = 0; i < 9; ++i) {
        ellipse(f.cr, f.w * (0.25 + (i % 3) * 0.25), f.h * (0.3 + (i / 3) * 0.2), 1.3, 1.3);
        fillOnly(f.cr, withAlpha(palette::ink, 0.85));
    }
}

void pimple(Frame& f) {
    const double r = std::min(f.w, f.h) / 2 * 0.8;
    ellipse(f.cr, f.w / 2, f.h / 2, r, r);
    fillOnly(f.cr, withAlpha(palette::red, 0.6));
    ellipse(f.cr, f.w / 2, f.h / 2, r * 0.5, r * 0.5);
    fillOnly(f.cr, hex("#fbe3c8"));
}

// P1_spa_towel.png: a towel turban over the top of the head.
void headTowel(Frame& f) {
    cairo_t* cr = f.cr;
    const Point c = f.design(kFaceX, kFaceY);
    const double base = c.y - kFaceHalfH * 0.72;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - kFaceHalfW * 1.12, base + 14);
    cairo_curve_to(cr, c.x - kFaceHalfW * 1.3, base - 70, c.x + kFaceHalfW * 1.3, base - 70, c.x + kFaceHalfW * 1.12,
                   base + 14);
    cairo_curve_to(cr, c.x + kFaceHalfW * 0.6, base - 8, c.x - kFaceHalfW * 0.6, base - 8, c.x - kFaceHalfW * 1.12,
                   base + 14);
    fillSoft(cr, colourFrom(*f.params, "fill", palette::white), 2);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, c.x - 60 + i * 10, base - 10 - i * 12);
        cairo_curve_to(cr, c.x - 20, base - 25 - i * 12, c.x + 30, base - 5 - i * 14, c.x + 75 - i * 8, base - 20 - i * 10);
        strokeOnly(cr, palette::pink, 2.2);
    }
}

// Chair.png: a reclining spa chair whose back rises behind the princess.
void spaChair(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    roundedRect(cr, w * 0.12, h * 0.02, w * 0.76, h * 0.9, w * 0.3);
    fillSoft(cr, palette::lilac, 2.5);
    roundedRect(cr, w * 0.2, h * 0.08, w * 0.6, h * 0.78, w * 0.24);
    fillOnly(cr, lighter(palette::lilac, 0.3));
    for (int i = 0; i < 4; ++i) {
        ellipse(cr, w * 0.5, h * (0.2 + i * 0.17), 3, 3);
        fillOnly(cr, darker(palette::lilac, 0.85));
    }
    roundedRect(cr, w * 0.02, h * 0.6, w * 0.96, h * 0.16, w * 0.08);
    fillSoft(cr, palette::violet, 2);
}

}  // namespace

void addSpaFaceRecipes(RecipeRegistry& registry) {
    registry.add("spa-body", spaBody);
    registry.add("eye-white", eyeWhite);
    registry.add("eyeball", eyeball);
    registry.add("eye-lashes", eyeLashes);
    registry.add("closed-eyes", closedEyes);
    registry.add("brow", brow);
    registry.add("brow-hair", browHair);
    registry.add("lips", lips);
    registry.add("mask", mask);
    registry.add("dirt", dirt);
    registry.add("nose-dirt", noseDirt);
    registry.add("pimple", pimple);
    registry.add("head-towel", headTowel);
    registry.add("spa-chair", spaChair);
}

}  // namespace assetgen
