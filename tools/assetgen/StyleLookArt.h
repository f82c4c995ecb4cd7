// Look drawings the styling face and the dress-up princess share, at any size, so a look number
// has one shape as well as one colour in both rooms.
//
//   drawIris(cr, {cx, cy}, 5.8, 5.8, eyeColour(3));
//   blushPath(cr, cheek, 0.15, 0.12, blushShape(n));   // one face-model unit = 0.15 x 0.12 here
//   fillOnly(cr, withAlpha(blushColour(n), 0.7));
#pragma once

#include <cairo.h>

#include "Frame.h"
#include "StyleLooks.h"

namespace assetgen {

// An iris of radii rx, ry around c: shaded from dark above to light below, rim, pupil, two glints.
void drawIris(cairo_t* cr, Point c, double rx, double ry, Rgba colour);
// One cheek's blush outline around p as the current path; ux, uy are the size of one unit of the
// styling face model (whose round blush is 38 x 30 units).
void blushPath(cairo_t* cr, Point p, double ux, double uy, BlushShape shape);

}  // namespace assetgen
