/*
 * Maps look and thumbnail numbers to picture names, positions, scales and sounds. lookPicture
 * takes a name format and a highest number from one table and falls back to picture 0 when a
 * number has no picture. Positions and scales come from switches that list just the exceptions and
 * leave the ordinary items to the default. Nothing here keeps state; even the random number behind
 * a compliment comes from the caller.
 */
#include "DressUpLooks.h"

#include <array>
#include <cstdio>

#include "tarnel/base/Log.h"

namespace {

// The format must hold exactly one %d, because formatted passes it a single int.
struct PartPictures {
    const char* format;
    int highest;   // every look number the earlier stages and this one can set
};

// Eye colour and eyebrows have twelve styles (the styling catalogues show twelve), make-up
// twenty, hair twenty-four, dresses twenty-seven (thumbnail 28 is never shown), necklaces twenty.
PartPictures partPictures(LookPart part) {
    switch (part) {
        case LookPart::EyeBall: return {"p4_Eye_Ball_%d.png", 12};
        case LookPart::EyeBrow: return {"p4_Eyebrow_%d.png", 12};
        case LookPart::EyeShadow: return {"p4_Eye_Shadow_%d.png", 20};
        case LookPart::EyeLash: return {"p4_Eye_Lash_%d.png", 20};
        case LookPart::Lips: return {"p4_Lips_%d.png", 20};
        case LookPart::Blush: return {"P4_Blush_%d.png", 20};
        case LookPart::HairFront: return {"Hair_%d_Front.png", 24};
        // The limit alone does not settle this part: lookPicture also asks hairHasBackPart about
        // numbers up to 18.
        case LookPart::HairBack: return {"Hair_%d_Back.png", 18};
        case LookPart::Dress: return {"p4_Dress_%d.png", 27};
        case LookPart::Necklace: return {"p4_Necklace_%d.png", 20};
    }
    return {"", 0};
}

std::string formatted(const char* format, int number) {
    // The longest format here has 25 characters, so 64 leaves room for any int; snprintf would cut
    // a longer name short.
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

// Tables of the catalogues' compliments; the file names are the recordings' own.
constexpr std::array kDressCompliments{
    "BEAUTIFUL DRESS.mp3",  "LOVELY DRESS .mp3",   "GREAT DESIGN.mp3", "WOW THE DRESS IS BEAUTIFUL.mp3",
    "FANTASTIC CHOICE .mp3", "VERY NICE .mp3",     "IT'S TERRIFIC .mp3", "LOVE IT .mp3",
    "SO GOOD .mp3",
};
constexpr std::array kHairCompliments{
    "THAT'S UNIQUE HAIR STYLE.mp3", "THAT'S FABULOUS .mp3", "VERY NICE .mp3",
    "LOVELY .mp3",                  "LOVE IT .mp3",         "SO GOOD .mp3",
};
// The array size is deduced from the list, so a recording added here is counted by complimentCount
// and can be picked by compliment with no other change.
constexpr std::array kNecklaceCompliments{
    "PREETY NECKLESS .mp3", "THE NECKLES IS AWESOME .mp3", "IT'S SPARKLING .mp3", "IT'S SUITS ME .mp3",
    "SO GOOD.mp3",          "FANTASTIC CHOICE .mp3",       "I LOVE THIS 1.mp3",   "LOVE IT .mp3",
    "SO GOOD .mp3",         "VERY NICE .mp3",
};

}  // namespace

int lookPictureCount(LookPart part) { return partPictures(part).highest; }

const char* lookPictureFormat(LookPart part) { return partPictures(part).format; }

std::string lookPicture(LookPart part, int number) {
    const PartPictures pictures = partPictures(part);
    // Looks that start at -1 have nothing applied, so a negative number is normal and returns
    // before the log line.
    if (number < 0) return formatted(pictures.format, 0);
    const bool backless = part == LookPart::HairBack && !hairHasBackPart(number);
    // Hair 20 has a front picture, but as a back part it is past 18, so it is logged and gives
    // Hair_0_Back.png.
    if (number > pictures.highest || backless) {
        tarnel::log("dress-up: no picture %s for look %d, showing look 0", pictures.format, number);
        return formatted(pictures.format, 0);
    }
    return formatted(pictures.format, number);
}

tarnel::Vec2 dressPosition(int dress) {
    // These are design units, so the caller still has to map the point onto the screen.
    switch (dress) {
        case 11: case 13: case 21: return {467, 171};
        case 12: return {470, 171};
        default: return {468, 171};
    }
}

tarnel::Vec2 necklacePosition(int necklace) {
    // The default equals kNecklaceTakenOff, so an ordinary necklace has the same point on and off.
    switch (necklace) {
        case 4: case 6: case 14: return {519, 498};
        case 11: return {520, 500};
        case 17: return {520, 498};
        default: return {521, 498};
    }
}

ThumbScale thumbBaseScale(DressUpCatalogue catalogue, int thumbnail) {
    // The numbers below belong to dresses; without this return, hair styles and necklaces 10, 11,
    // 12 and 19 would shrink too.
    if (catalogue != DressUpCatalogue::Dress) return {1, 1};
    switch (thumbnail) {
        case 10: return {0.9f, 0.9f};
        case 11: return {1, 0.9f};
        case 12: return {1, 0.8f};
        case 19: return {0.9f, 1};
        default: return {1, 1};
    }
}

ThumbScale thumbPulseScale(DressUpCatalogue catalogue, int thumbnail) {
    // Each pulse is the base scale of the same thumbnail less 0.2 on both axes: dress 12 goes from
    // (1, 0.8) to (0.8, 0.6). A change in thumbBaseScale needs its match here to keep that step.
    if (catalogue != DressUpCatalogue::Dress) return {0.8f, 0.8f};
    switch (thumbnail) {
        case 10: return {0.7f, 0.7f};
        case 11: return {0.8f, 0.7f};
        case 12: return {0.8f, 0.6f};
        case 19: return {0.7f, 0.8f};
        default: return {0.8f, 0.8f};
    }
}

std::string thumbPicture(DressUpCatalogue catalogue, int thumbnail) {
    switch (catalogue) {
        case DressUpCatalogue::Dress: return formatted("p4_Dress_Thumbs_%d.png", thumbnail);
        case DressUpCatalogue::Hair: return formatted("p4_Hair_Thumbs_%d.png", thumbnail);
        case DressUpCatalogue::Necklace: return formatted("p4_Necklace_Thumbs_%d.png", thumbnail);
    }
    return {};
}

const char* catalogueSparkle(DressUpCatalogue catalogue) {
    switch (catalogue) {
        case DressUpCatalogue::Dress: return "Sparkle 3.mp3";
        case DressUpCatalogue::Hair: return "Sparkle 1.mp3";
        case DressUpCatalogue::Necklace: return "Sparkle 2.mp3";
    }
    return "";
}

int complimentCount(DressUpCatalogue catalogue) {
    switch (catalogue) {
        case DressUpCatalogue::Dress: return static_cast<int>(kDressCompliments.size());
        case DressUpCatalogue::Hair: return static_cast<int>(kHairCompliments.size());
        case DressUpCatalogue::Necklace: return static_cast<int>(kNecklaceCompliments.size());
    }
    return 0;
}

const char* compliment(DressUpCatalogue catalogue, unsigned r) {
    // The remainder keeps any r inside the table: for hair, r = 20 gives 20 mod 6 = 2, the third
    // recording.
    switch (catalogue) {
        case DressUpCatalogue::Dress: return kDressCompliments[r % kDressCompliments.size()];
        case DressUpCatalogue::Hair: return kHairCompliments[r % kHairCompliments.size()];
        case DressUpCatalogue::Necklace: return kNecklaceCompliments[r % kNecklaceCompliments.size()];
    }
    return "";
}
