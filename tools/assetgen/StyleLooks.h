// The looks of the make-up styling catalogues by kind and number, so that a thumbnail, the
// face piece it puts on and any later stage drawing the same look number agree: eye colour n
// is the same blue on the styling face, its thumbnail and the dress-up princess.
//
//   Rgba iris = eyeColour(3);
//   LashStyle lash = lashStyle(eye_lash_number);
//   HairStyle h = hairStyle(7);   // colour, shape and whether it has a back part
#pragma once

#include "Palette.h"

namespace assetgen {

// Number 0 is the princess's own look (what the make-up stage leaves); higher numbers are the
// catalogue's styles. Any number is accepted: out of range ones repeat the table.
Rgba eyeColour(int n);
Rgba shadowColour(int n);
Rgba lipColour(int n);
Rgba blushColour(int n);

struct LashStyle {
    double length = 1;   // relative to the plain lash
    int count = 3;       // flicks at the outer corner
    double weight = 1;   // line thickness
    Rgba colour = palette::ink;
};
LashStyle lashStyle(int n);

struct BrowStyle {
    Rgba colour;
    double thickness = 1;  // relative
    double arch = 1;       // how high the middle rises
};
BrowStyle browStyle(int n);

enum class BlushShape { Round, Oval, Heart, Star };
BlushShape blushShape(int n);

enum class HairCut { Long, Wavy, Curly, Bob, Pixie, Buns, Ponytail, Braid, Pigtails };
enum class HairTrim { None, Bow, Flower, Tiara, Band };
struct HairStyle {
    Rgba colour;
    HairCut cut = HairCut::Long;
    HairTrim trim = HairTrim::None;
    bool backPart = false;  // drawn in two pieces (front over the face, back behind the body)
};
HairStyle hairStyle(int n);

// A hair ornament's body and its jewel or centre.
struct TrimColours {
    Rgba main;
    Rgba accent;
};
TrimColours trimColours(HairTrim trim);
// The little bands that tie pigtails.
inline const Rgba kHairTieColour = palette::rose;

}  // namespace assetgen
