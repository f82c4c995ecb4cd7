// Drawing helpers every recipe shares: paths, the soft-outlined fill, gloss, captions and icons.
//
//   roundedRect(cr, 4, 4, 60, 40, 10);
//   fillSoft(cr, palette::pink, 2);               // fill, then a darker outline of 2 units
//   caption(cr, "Spa", 32, 24, 12);               // centred bold word with a white rim
#pragma once

#include <cairo.h>

#include <initializer_list>
#include <string>

#include "Palette.h"
#include "Point.h"

namespace assetgen {

void setColour(cairo_t* cr, Rgba c);

// Paths (the current path is replaced by the shape).
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);
void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry);
void star(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn = 0);
void heart(cairo_t* cr, double cx, double cy, double size);
void polygon(cairo_t* cr, std::initializer_list<double> xy);
// An eye opening centred on `c`, pointed at both ends; the lids bulge `upper` and 1.3 times the
// half height (y down).
void almond(cairo_t* cr, Point c, double hw, double hh, double upper = 1.3);

// Fills the current path and strokes it with a darker rim of `line` units; clears the path.
void fillSoft(cairo_t* cr, Rgba fill, double line);
void fillOnly(cairo_t* cr, Rgba fill);
void strokeOnly(cairo_t* cr, Rgba colour, double line);
// A white highlight arc in the upper left of an ellipse: the shine of a button or a jar.
void gloss(cairo_t* cr, double cx, double cy, double rx, double ry);
// Vertical gradient over a rectangle.
void fillVertical(cairo_t* cr, double x, double y, double w, double h, Rgba top, Rgba bottom);

// A bold word centred on (cx, cy), `size` units tall, filled with `fill` inside a white rim.
void caption(cairo_t* cr, const std::string& text, double cx, double cy, double size,
             Rgba fill = palette::ink, Rgba rim = palette::white);
// A four-pointed twinkle.
void sparkle(cairo_t* cr, double cx, double cy, double r, Rgba c = palette::white);

}  // namespace assetgen
