// The princess as every screen draws her: one face, one hair style, one gown, at any size, so
// the title skeletons, the level-screen rooms and the salon figure read as the same girl.
//
//   PrincessLook look{palette::pink, palette::hair};
//   drawPrincessHead(cr, 50, 40, 30, look);         // head of radius 30 centred at (50, 40)
//   drawPrincessFigure(cr, 0, 0, 80, 160, look);    // the whole girl standing in a box
#pragma once

#include <cairo.h>

#include "Palette.h"
#include "StyleLooks.h"

namespace assetgen {

struct PrincessLook {
    Rgba dress = palette::pink;
    Rgba hair = hairStyle(0).colour;  // her own hair, look 0 of the styling table
    bool turban = false;      // a spa towel wrapped round the hair
    bool faceMask = false;    // green cream on the face
    bool armUp = false;       // one hand raised (holding a brush)
    bool closedEyes = false;
};

// Long hair behind the head (draw first).
void drawHairBack(cairo_t* cr, double cx, double cy, double r, const PrincessLook& look);
// Face, bangs, tiara or turban.
void drawPrincessHead(cairo_t* cr, double cx, double cy, double r, const PrincessLook& look);
void drawFaceFeatures(cairo_t* cr, double cx, double cy, double r, const PrincessLook& look);
void drawGown(cairo_t* cr, double cx, double top, double bottom, double halfWidth, Rgba dress);
void drawArm(cairo_t* cr, double x0, double y0, double x1, double y1, double thickness, Rgba sleeve);
void drawPrincessFigure(cairo_t* cr, double x, double y, double w, double h, const PrincessLook& look);

}  // namespace assetgen
