// Small square sprites drawn as point sprites: one vertex and one primitive instead of four
// vertices and two triangles, which is most of what a small sprite costs to set up and raster.
//
// A quad qualifies when, in pixels, it is an upright square no larger than the point limit,
// shows its whole picture unflipped in one colour, and has its centre inside the viewport: GL
// draws a point whole when its centre is in view (the part past the edge is cut as for any
// primitive) and drops it when the centre is out, so a sprite over the edge by more than half
// stays two triangles.
//
//   PixelSpace space{scaleX, scaleY, viewWidth, viewHeight, maxPointSize};
//   if (auto point = pointSpriteFor(quad, space)) vertices.push_back(*point);  // x, y centre; u size
#pragma once

#include <optional>

#include "tarnel/render/Renderer.h"

namespace tarnel {

struct PixelSpace {
    float scaleX = 1;  // pixels per design point
    float scaleY = 1;
    float width = 0;  // viewport, pixels
    float height = 0;
    float maxPointSize = 0;  // pixels; 0 turns point sprites off
};

// The point for `quad`: its centre in design points, u = its side in pixels, the quad's colour.
std::optional<Vertex> pointSpriteFor(const Quad& quad, const PixelSpace& space);

}  // namespace tarnel
