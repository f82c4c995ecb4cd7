/*
 * Adds shapes to the cairo context's current path and paints that path. The path helpers leave
 * their shape unpainted, so several can gather before one paint call; fillSoft, fillOnly and
 * strokeOnly then paint and empty the path. Shapes built under a scale restore the transform
 * before they are painted, so outlines keep an even width. Line settings and colour stay on the
 * context after a paint call, except in caption, which restores them.
 */
#include "Shapes.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

void setColour(cairo_t* cr, Rgba c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // A radius over half the shorter side would make the corners overlap: a 30 by 10 box asked for
    // 8 gets 5 and becomes a pill.
    r = std::min(r, std::min(w, h) / 2);
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void almond(cairo_t* cr, Point c, double hw, double hh, double upper) {
    cairo_new_sub_path(cr);
    cairo_move_to(cr, c.x - hw, c.y);
    // A cubic with both controls at one height reaches three quarters of it, so a bulge of 1.3
    // puts the lid's peak at 0.975 of hh.
    cairo_curve_to(cr, c.x - hw * 0.6, c.y - hh * upper, c.x + hw * 0.6, c.y - hh * upper, c.x + hw, c.y);
    cairo_curve_to(cr, c.x + hw * 0.6, c.y + hh * 1.3, c.x - hw * 0.6, c.y + hh * 1.3, c.x - hw, c.y);
    cairo_close_path(cr);
}

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry) {
    // Scaling by zero would put the cairo context into an error state, so an empty ellipse adds
    // nothing.
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_sub_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Starts at the top and alternates outer and inner corners; 4 points give 8 corners, 45
        // degrees apart.
        const double a = -M_PI / 2 + turn + i * M_PI / points;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void heart(cairo_t* cr, double cx, double cy, double size) {
    const double s = size / 2;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy + s);
    cairo_curve_to(cr, cx - s * 1.6, cy - s * 0.1, cx - s * 0.8, cy - s * 1.3, cx, cy - s * 0.45);
    cairo_curve_to(cr, cx + s * 0.8, cy - s * 1.3, cx + s * 1.6, cy - s * 0.1, cx, cy + s);
    cairo_close_path(cr);
}

void polygon(cairo_t* cr, std::initializer_list<double> xy) {
    cairo_new_sub_path(cr);
    // The first line_to acts as a move, since the new sub-path has no current point. An unpaired
    // number at the end is ignored.
    for (auto it = xy.begin(); it != xy.end() && it + 1 != xy.end(); it += 2) cairo_line_to(cr, *it, *(it + 1));
    cairo_close_path(cr);
}

void fillSoft(cairo_t* cr, Rgba fill, double line) {
    setColour(cr, fill);
    // Keeps the path for the outline, which is centred on the edge, so half of `line` lies outside
    // the shape.
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, withAlpha(darker(fill), fill.a * 0.9));
    cairo_stroke(cr);
}

void fillOnly(cairo_t* cr, Rgba fill) {
    setColour(cr, fill);
    cairo_fill(cr);
}

void strokeOnly(cairo_t* cr, Rgba colour, double line) {
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, colour);
    cairo_stroke(cr);
}

void gloss(cairo_t* cr, double cx, double cy, double rx, double ry) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 0.72, M_PI * 1.05, M_PI * 1.45);
    cairo_restore(cr);
    strokeOnly(cr, withAlpha(palette::white, 0.7), std::max(1.0, std::min(rx, ry) * 0.12));
}

void fillVertical(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, y, 0, y + h);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_rectangle(cr, x, y, w, h);
    cairo_set_source(cr, gradient);
    cairo_fill(cr);
    cairo_pattern_destroy(gradient);
}

void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size, Rgba fill, Rgba rim) {
    if (text.empty() || size <= 0) return;
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    // Centres the ink and allows for its bearing: with a width of 40 and a bearing of 2, a centre
    // of 32 starts the text at 10, and the ink spans 12 to 52.
    cairo_move_to(cr, cx - extents.width / 2 - extents.x_bearing, cy - extents.height / 2 - extents.y_bearing);
    cairo_text_path(cr, text.c_str());
    cairo_set_line_width(cr, size * 0.22);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, rim);
    // The rim goes first, so the fill covers its inner half and 0.11 of the size shows around the
    // letters.
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

void sparkle(cairo_t* cr, double cx, double cy, double r, Rgba c) {
    star(cr, cx, cy, r, r * 0.28, 4);
    fillOnly(cr, c);
}

}  // namespace assetgen
