// Buttons: a round or rounded-square candy button with a white icon that says what it does.
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// Icons are drawn in a unit box (-1..1 each way) scaled to the button face.
void iconPlay(cairo_t* cr) { polygon(cr, {-0.38, -0.55, 0.62, 0, -0.38, 0.55}); }

// The cone is left as an unpainted path; drawIcon fills it and then strokes the waves beside it.
void iconSpeaker(cairo_t* cr) {
    polygon(cr, {-0.7, -0.25, -0.35, -0.25, 0.05, -0.6, 0.05, 0.6, -0.35, 0.25, -0.7, 0.25});
}

// Adds two arcs of radius 0.25 and 0.5 round (x, 0), opening to the right, and leaves the stroke
// to the caller.
void waves(cairo_t* cr, double x) {
    for (int i = 0; i < 2; ++i) {
        // Without a new sub-path cairo would join this arc to the end of the one before with a
        // straight line.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x, 0, 0.25 + i * 0.25, -0.8, 0.8);
    }
}

// Strokes one diagonal twice, white at 0.34 and then the colour at 0.18, which leaves a white edge
// of (0.34 - 0.18) / 2 = 0.08 on each side.
void slash(cairo_t* cr, Rgba colour) {
    cairo_move_to(cr, -0.7, -0.7);
    cairo_line_to(cr, 0.7, 0.7);
    strokeOnly(cr, palette::white, 0.34);
    cairo_move_to(cr, -0.7, -0.7);
    cairo_line_to(cr, 0.7, 0.7);
    strokeOnly(cr, colour, 0.18);
}

// The heads are filled here, while the stems and beam stay as a path for drawIcon to fill. The
// left head reaches x = -0.32 + 0.24 = -0.08, inside its stem (-0.12 to -0.04), so the two join
// without a gap.
void iconNote(cairo_t* cr) {
    ellipse(cr, -0.32, 0.42, 0.24, 0.18);
    ellipse(cr, 0.38, 0.3, 0.24, 0.18);
    fillOnly(cr, palette::white);
    polygon(cr, {-0.12, 0.42, -0.12, -0.5, 0.58, -0.66, 0.58, 0.3, 0.5, 0.3, 0.5, -0.42, -0.04, -0.3, -0.04, 0.42});
}

void iconVoice(cairo_t* cr) {  // a smiling mouth in a speech bubble
    roundedRect(cr, -0.72, -0.58, 1.3, 0.95, 0.35);
    polygon(cr, {-0.4, 0.3, -0.55, 0.68, -0.05, 0.3});
    fillOnly(cr, palette::white);
    cairo_new_sub_path(cr);
    cairo_arc(cr, -0.07, -0.2, 0.3, 0.25, M_PI - 0.25);
    cairo_close_path(cr);
    fillOnly(cr, palette::rose);
    // Left for drawIcon to stroke. The inner arc starts at x = 0.45 + 0.25 * cos(0.8), about 0.62,
    // just past the bubble's right edge at 0.58.
    waves(cr, 0.45);
}

void iconHome(cairo_t* cr) {
    polygon(cr, {0, -0.7, 0.72, -0.05, 0.5, -0.05, 0.5, 0.62, -0.5, 0.62, -0.5, -0.05, -0.72, -0.05});
}

void iconMenu(cairo_t* cr) {
    for (int i = -1; i <= 1; ++i) roundedRect(cr, -0.6, i * 0.38 - 0.1, 1.2, 0.2, 0.1);
}

// Multiplying each x by d mirrors the arrow: the tip is at 0.65 for right and at -0.65 for left.
void iconArrow(cairo_t* cr, bool right) {
    const double d = right ? 1 : -1;
    polygon(cr, {-0.55 * d, -0.2, 0.05 * d, -0.2, 0.05 * d, -0.55, 0.65 * d, 0, 0.05 * d, 0.55, 0.05 * d, 0.2,
                 -0.55 * d, 0.2});
}

// The connecting lines are stroked first, so the three dots that drawIcon fills afterwards cover
// their ends.
void iconShare(cairo_t* cr) {
    const double pts[3][2] = {{0.42, -0.45}, {-0.45, 0}, {0.42, 0.45}};
    cairo_move_to(cr, pts[0][0], pts[0][1]);
    cairo_line_to(cr, pts[1][0], pts[1][1]);
    cairo_line_to(cr, pts[2][0], pts[2][1]);
    strokeOnly(cr, palette::white, 0.16);
    for (const auto& p : pts) ellipse(cr, p[0], p[1], 0.22, 0.22);
}

void iconGear(cairo_t* cr) {
    cairo_new_sub_path(cr);
    const int teeth = 8;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = i * M_PI * 2 / (teeth * 4);
        // Four points make one tooth: with i = 0 and 1 on the outer radius and 2 and 3 on the
        // inner one, 32 points give 8 teeth of 45 degrees.
        const double r = (i % 4 < 2) ? 0.7 : 0.52;
        cairo_line_to(cr, r * std::cos(a), r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, 0, 0, 0.22, 2 * M_PI, 0);
}

// Open lines with no area, so this icon has to be stroked; a fill would show nothing.
void iconClose(cairo_t* cr) {
    cairo_move_to(cr, -0.42, -0.42);
    cairo_line_to(cr, 0.42, 0.42);
    cairo_move_to(cr, 0.42, -0.42);
    cairo_line_to(cr, -0.42, 0.42);
}

void iconGlobe(cairo_t* cr, Rgba face) {
    ellipse(cr, 0, 0, 0.66, 0.66);
    fillOnly(cr, palette::white);
    ellipse(cr, 0, 0, 0.28, 0.62);
    cairo_move_to(cr, -0.62, 0);
    cairo_line_to(cr, 0.62, 0);
    cairo_move_to(cr, -0.54, -0.33);
    cairo_line_to(cr, 0.54, -0.33);
    cairo_move_to(cr, -0.54, 0.33);
    cairo_line_to(cr, 0.54, 0.33);
    strokeOnly(cr, face, 0.08);
}

// Expects the caller to have scaled the context to the unit box. Several icon functions paint
// their lower layers themselves and leave the last path to be painted here, so each branch must
// end with the matching fill or stroke. An unknown or empty name draws nothing.
void drawIcon(cairo_t* cr, const std::string& icon, Rgba face) {
    const Rgba white = palette::white;
    if (icon == "play") {
        iconPlay(cr);
        fillOnly(cr, white);
    } else if (icon == "speaker-on" || icon == "speaker-off") {
        iconSpeaker(cr);
        fillOnly(cr, white);
        waves(cr, 0.12);
        strokeOnly(cr, white, 0.12);
        if (icon == "speaker-off") slash(cr, palette::red);
    } else if (icon == "note-on" || icon == "note-off") {
        iconNote(cr);
        fillOnly(cr, white);
        if (icon == "note-off") slash(cr, palette::red);
    } else if (icon == "voice-on" || icon == "voice-off") {
        iconVoice(cr);
        strokeOnly(cr, white, 0.1);
        if (icon == "voice-off") slash(cr, palette::red);
    } else if (icon == "home") {
        iconHome(cr);
        fillOnly(cr, white);
        // The door is painted in the face colour to look like an opening; its foot, 0.18 + 0.44 =
        // 0.62, meets the bottom of the house.
        roundedRect(cr, -0.14, 0.18, 0.28, 0.44, 0.06);
        fillOnly(cr, face);
    } else if (icon == "menu") {
        iconMenu(cr);
        fillOnly(cr, white);
    } else if (icon == "arrow-left" || icon == "arrow-right") {
        iconArrow(cr, icon == "arrow-right");
        fillOnly(cr, white);
    } else if (icon == "share") {
        iconShare(cr);
        fillOnly(cr, white);
    } else if (icon == "gear") {
        iconGear(cr);
        // The hub lies inside both outlines, so the even-odd rule leaves it open. The winding rule
        // is put back for later fills.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        fillOnly(cr, white);
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    } else if (icon == "close") {
        iconClose(cr);
        strokeOnly(cr, white, 0.22);
    } else if (icon == "globe") {
        iconGlobe(cr, face);
    }
}

// params: icon, fill, shape ("circle" or "square"), caption (a word under the icon).
void button(Frame& f) {
    cairo_t* cr = f.cr;
    const Rgba fill = colourFrom(*f.params, "fill", palette::pink);
    const double r = std::min(f.w, f.h) / 2 * 0.9;
    const double cx = f.w / 2, cy = f.h / 2;
    const double line = r * 0.09;
    if (f.text("shape", "circle") == "square") {
        roundedRect(cr, cx - r, cy - r, 2 * r, 2 * r, r * 0.4);
    } else {
        ellipse(cr, cx, cy, r, r);
    }
    // The clip goes away with the restore, so the outline's outer half isn't cut off. The path is
    // not part of cairo's saved state and is still there for the stroke.
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, cx - r, cy - r, 2 * r, 2 * r, lighter(fill, 0.25), darker(fill, 0.92));
    cairo_restore(cr);
    strokeOnly(cr, darker(fill), line);
    gloss(cr, cx, cy, r * 0.92, r * 0.92);
    const std::string label = f.text("caption");
    cairo_save(cr);
    // With a caption the icon moves up to make room for the word below it.
    cairo_translate(cr, cx, cy - (label.empty() ? 0 : r * 0.15));
    cairo_scale(cr, r * 0.8, r * 0.8);
    drawIcon(cr, f.text("icon"), fill);
    cairo_restore(cr);
    if (!label.empty()) caption(cr, label, cx, cy + r * 0.62, r * 0.3, darker(fill, 0.6));
}

// A big round play button with a glossy rim (the title screen).
void playButton(Frame& f) {
    cairo_t* cr = f.cr;
    const double r = std::min(f.w, f.h) / 2 * 0.92;
    const double cx = f.w / 2, cy = f.h / 2;
    ellipse(cr, cx, cy, r, r);
    fillSoft(cr, palette::gold, r * 0.06);
    ellipse(cr, cx, cy, r * 0.8, r * 0.8);
    cairo_save(cr);
    cairo_clip_preserve(cr);
    fillVertical(cr, cx - r, cy - r, 2 * r, 2 * r, lighter(palette::pink, 0.3), palette::rose);
    cairo_restore(cr);
    // The clip kept the disc as the current path, and no stroke uses it up here, so it is dropped
    // before the gloss.
    cairo_new_path(cr);
    gloss(cr, cx, cy, r * 0.75, r * 0.75);
    cairo_save(cr);
    cairo_translate(cr, cx + r * 0.06, cy);
    cairo_scale(cr, r * 0.55, r * 0.55);
    iconPlay(cr);
    cairo_restore(cr);
    // Cairo fixed the triangle's points when they were added under the scale, so filling after the
    // restore keeps its size while r * 0.04 is measured in frame units.
    fillSoft(cr, palette::white, r * 0.04);
}

// A dark popup rim or a dimming veil over the whole window.
void veil(Frame& f) {
    cairo_rectangle(f.cr, 0, 0, f.w, f.h);
    fillOnly(f.cr, colourFrom(*f.params, "fill", hex("#2a1a3580")));
}

}  // namespace

void addButtonRecipes(RecipeRegistry& registry) {
    registry.add("button", button);
    registry.add("play-button", playButton);
    registry.add("veil", veil);
}

}  // namespace assetgen
