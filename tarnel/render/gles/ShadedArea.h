// How much of the window (or a render target) quads shade, for the fill the renderer reports,
// and the box around them.
#pragma once

#include <span>

#include "tarnel/base/Geometry.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/render/gles/PointSprites.h"

namespace tarnel {

// Pixels a quad's two triangles shade inside the viewport of `space` (design points to pixels).
// Trimmed pieces are not parallelograms (the second triangle may even be empty).
double shadedPixels(const Quad& quad, const PixelSpace& space);
// The area of a quad's two triangles in its own points, unclipped: cheap, for estimates.
float quadArea(const Quad& quad);
// The box around every corner, in the points the quads are given in; `quads` is not empty.
Rect boundsOf(std::span<const Quad> quads);
// The box around both.
Rect unionOf(const Rect& a, const Rect& b);

}  // namespace tarnel
