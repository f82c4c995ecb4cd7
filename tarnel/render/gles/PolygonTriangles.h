// Triangles over a simple polygon, convex or not, with the least total length of inner edges,
// and those triangles paired into quads along shared edges.
//
// A software rasteriser shades the blocks along an edge two triangles share once for each of
// them, so of all the ways to cut a polygon the one with the shortest inner edges costs least.
//
//   auto triangles = minimumEdgeTriangles(polygon);   // empty: not a simple polygon
//   auto quads = pairedQuads(triangles);               // corners bl, br, tl, tr, as Quad takes them
#pragma once

#include <array>
#include <vector>

#include "tarnel/base/Geometry.h"

namespace tarnel {

using Triangle = std::array<Vec2, 3>;

// Corners in order, either winding, no repeated point. Empty when the polygon crosses itself or
// has fewer than three corners.
std::vector<Triangle> minimumEdgeTriangles(const std::vector<Vec2>& polygon);

// Triangles sharing an edge go into one quad (the shared edge its tl-br diagonal); a triangle
// left over makes a quad whose second triangle is empty (tr repeats tl).
std::vector<std::array<Vec2, 4>> pairedQuads(const std::vector<Triangle>& triangles);

// Lengths of the edges of quads' triangles: those two triangles share (inner) and the rest
// (outer), and how many triangles are not empty.
struct EdgeLengths {
    float outer = 0;
    float inner = 0;
    int triangles = 0;
};
EdgeLengths edgeLengthsOf(const std::vector<std::array<Vec2, 4>>& quads);

}  // namespace tarnel
