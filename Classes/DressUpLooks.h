// The princess of the dress-up stage as data: which picture shows a look number, where an item
// sits, which hair styles have a back part, and what the catalogues say when an item goes on.
//
//   std::string face = lookPicture(LookPart::Lips, lips);   // "p4_Lips_3.png"; picture 0 below 0
//   tarnel::Vec2 at = dressPosition(11);                       // design point (467, 171)
#pragma once

#include <string>

#include "DressUpCatalogue.h"
#include "StylingCategories.h"  // hairHasBackPart: the same styles have a back part in both stages
#include "tarnel/base/Geometry.h"

// A look the stage draws from a global, with the numbers it has pictures for.
enum class LookPart { EyeBall, EyeBrow, EyeShadow, EyeLash, Lips, Blush, HairFront, HairBack, Dress, Necklace };

// The highest look number with a picture of this part (0 is the default picture).
int lookPictureCount(LookPart part);

// The picture of look `number`; numbers below 0 show picture 0. A number past the pictures
// there are logs one line and also shows picture 0, so a stray global never leaves a hole.
std::string lookPicture(LookPart part, int number);

// The picture format of a part ("p4_Lips_%d.png").
const char* lookPictureFormat(LookPart part);

// Design points where a dress and a necklace are put on, and where they go when taken off.
tarnel::Vec2 dressPosition(int dress);
tarnel::Vec2 necklacePosition(int necklace);
inline constexpr tarnel::Vec2 kDressTakenOff{470, 171};
inline constexpr tarnel::Vec2 kNecklaceTakenOff{521, 498};

// A thumbnail's own size (times rx, ry) and the size its tap pulses to.
struct ThumbScale {
    float x = 1, y = 1;
};
ThumbScale thumbBaseScale(DressUpCatalogue catalogue, int thumbnail);
ThumbScale thumbPulseScale(DressUpCatalogue catalogue, int thumbnail);

// The picture of thumbnail n ("p4_Dress_Thumbs_7.png").
std::string thumbPicture(DressUpCatalogue catalogue, int thumbnail);

// What a catalogue plays when an even thumbnail put something on: its sparkle and one of its
// compliments, picked by r mod count.
const char* catalogueSparkle(DressUpCatalogue catalogue);
int complimentCount(DressUpCatalogue catalogue);
const char* compliment(DressUpCatalogue catalogue, unsigned r);
