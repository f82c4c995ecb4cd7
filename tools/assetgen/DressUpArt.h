// The dress-up princess's wardrobe, drawn from a style number so that the worn picture and its
// thumbnail show the same thing. Each drawer works in window points, y down, around its own
// anchor: dresses and necklaces around the base of the neck, hair around the face centre.
//
//   cairo_translate(cr, neck.x, neck.y);
//   drawDressUpDress(cr, 7);                 // gown number 7, hem 196 points below the neck
//   drawDressUpHair(cr, 13, HairPart::Back);
#pragma once

#include <cairo.h>

namespace assetgen {

// Design points (1024 x 768, y up) the wardrobe is drawn around.
inline constexpr double kDressUpNeckX = 503, kDressUpNeckY = 500;
inline constexpr double kDressUpFaceX = 503, kDressUpFaceY = 621;
// The head's radius in points.
inline constexpr double kDressUpHeadR = 33;
// Points from the neck to the hem of a long gown.
inline constexpr double kDressUpHem = 196;

enum class HairPart { Front, Back, Whole };

void drawDressUpDress(cairo_t* cr, int style);
void drawDressUpNecklace(cairo_t* cr, int style);
// Front: what lies over the face (the face itself left clear); Back: the mass behind the body;
// Whole: both, for a thumbnail.
void drawDressUpHair(cairo_t* cr, int style, HairPart part);
// A small head with a face, for hair thumbnails (centred at 0, 0, radius kDressUpHeadR).
void drawDressUpHead(cairo_t* cr);

}  // namespace assetgen
