/*
 * Draws an iris and a cheek's blush at whatever size the caller asks. The iris is drawn and
 * painted in full, while the blush is only left as the current path for the caller to fill.
 */
#include "StyleLookArt.h"

#include <algorithm>

#include "Shapes.h"

namespace assetgen {

void drawIris(cairo_t* cr, Point c, double rx, double ry, Rgba colour) {
    ellipse(cr, c.x, c.y, rx, ry);
    cairo_save(cr);
    // The clip keeps the gradient, which is given the iris's bounding box, inside the ellipse; the
    // restore lifts it before the rim and glints.
    cairo_clip_preserve(cr);
    fillVertical(cr, c.x - rx, c.y - ry, 2 * rx, 2 * ry, darker(colour, 0.75), lighter(colour, 0.25));
    cairo_restore(cr);
    strokeOnly(cr, darker(colour, 0.55), std::max(0.6, rx * 0.1));
    ellipse(cr, c.x, c.y, rx * 0.48, ry * 0.48);
    fillOnly(cr, hex("#2a1a30"));
    ellipse(cr, c.x - rx * 0.35, c.y - ry * 0.38, rx * 0.24, ry * 0.24);
    fillOnly(cr, palette::white);
    ellipse(cr, c.x + rx * 0.3, c.y + ry * 0.32, rx * 0.1, ry * 0.1);
    fillOnly(cr, withAlpha(palette::white, 0.8));
}

void blushPath(cairo_t* cr, Point p, double ux, double uy, BlushShape shape) {
    switch (shape) {
        case BlushShape::Round: ellipse(cr, p.x, p.y, 38 * ux, 30 * uy); break;
        case BlushShape::Oval: ellipse(cr, p.x, p.y, 50 * ux, 22 * uy); break;
        // Heart and star take their size from uy alone, so unequal units do not stretch them.
        case BlushShape::Heart: heart(cr, p.x, p.y, 44 * uy); break;
        case BlushShape::Star: star(cr, p.x, p.y, 34 * uy, 16 * uy, 5); break;
    }
}

}  // namespace assetgen
