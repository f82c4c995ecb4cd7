/*
 * Turns a look number into colours, shapes and proportions by fixed tables and remainders, so the
 * same number gives the same look on every call. Colour lookups go through one wrapping helper,
 * and the lash, brow and hair functions derive several traits from a single number. No state is
 * kept apart from constant tables.
 */
#include "StyleLooks.h"

#include <array>

namespace assetgen {
namespace {

// Any n is valid: numbers past the end start over and negative ones count back from the end.
template <size_t N>
Rgba pick(const std::array<const char*, N>& table, int n) {
    // In C++ the remainder of a negative n is negative, hence the added N and second remainder:
    // with 13 entries, -1 gives -1, then 12. The casts keep the sum signed.
    const int i = ((n % static_cast<int>(N)) + static_cast<int>(N)) % static_cast<int>(N);
    return hex(table[static_cast<size_t>(i)]);
}

}  // namespace

Rgba eyeColour(int n) {
    static const std::array<const char*, 13> table{
        "#7a4fb0", "#3f8fe0", "#3fae5a", "#9a6b3a", "#8c99a8", "#e09a2a", "#2aa3a0",
        "#e05a9a", "#b5402a", "#5fd0e8", "#c9a22a", "#5a2a9a", "#1f8f6a"};
    return pick(table, n);
}

Rgba shadowColour(int n) {
    static const std::array<const char*, 21> table{
        "#c9a6d8", "#b57be0", "#5fa8f0", "#58c28a", "#f08ab8", "#f0a060", "#e8c84a", "#8a63d2",
        "#40b8c8", "#e86060", "#a0c850", "#d070e0", "#6070e0", "#f0b0d0", "#c08040", "#50d0b0",
        "#e090f0", "#7090b0", "#f06090", "#90a0f0", "#d0a0a0"};
    return pick(table, n);
}

Rgba lipColour(int n) {
    static const std::array<const char*, 21> table{
        "#f07a96", "#e8505b", "#d42a5a", "#f59ac0", "#c0305a", "#ff7a5a", "#b8406a", "#e86aa0",
        "#a02040", "#ff90a0", "#d05080", "#f0607a", "#c87a9a", "#9a2a6a", "#ff5a80", "#e07a60",
        "#b05a8a", "#f08aa0", "#d0205a", "#e8a0b0", "#8a3a5a"};
    return pick(table, n);
}

Rgba blushColour(int n) {
    static const std::array<const char*, 21> table{
        "#f7a2a2", "#f59ac0", "#ff9a8a", "#f0b0c8", "#ff8aa0", "#e8a0d0", "#ffb090", "#f08080",
        "#f5a0b5", "#ffa0c0", "#e890a0", "#ffb0a0", "#f0a0e0", "#ff8070", "#f8b8c8", "#e8a8a0",
        "#ff98b0", "#f0a8b8", "#ffa8a0", "#f090c0", "#f8a0a8"};
    return pick(table, n);
}

// The traits step at different rates, so neighbouring numbers differ in several ways and a full
// combination returns only after 60. For n = 7: length 1.44, count 6, weight 1.3 and the second
// colour.
LashStyle lashStyle(int n) {
    static const std::array<const char*, 5> colours{"#4a3552", "#1e1424", "#5a3a2a", "#3a3a8a", "#6a2a6a"};
    LashStyle style;
    // Negative numbers all become look 0 here, before pick could wrap them.
    const int k = n < 0 ? 0 : n;
    style.length = 1.0 + (k % 5) * 0.22;
    style.count = 3 + (k % 4);
    style.weight = 1.0 + ((k / 5) % 3) * 0.3;
    style.colour = pick(colours, k / 4);
    return style;
}

BrowStyle browStyle(int n) {
    static const std::array<const char*, 11> colours{"#6e3f22", "#4a2a18", "#8a5a30", "#2a1a14", "#b07a40",
                                                     "#5a3a2a", "#3a2418", "#9a6a3a", "#7a4a2a", "#c8945a",
                                                     "#4a3552"};
    const int k = n < 0 ? 0 : n;
    // Values follow the field order of BrowStyle. The first factor changes with every number, the
    // second with every third: n = 7 gives 1.05 and 1.3.
    return {pick(colours, k), 0.8 + (k % 3) * 0.25, 0.7 + ((k / 3) % 3) * 0.3};
}

BlushShape blushShape(int n) {
    // Shapes repeat every five numbers, with Round for both 0 and 2.
    switch ((n < 0 ? 0 : n) % 5) {
        case 1: return BlushShape::Oval;
        case 3: return BlushShape::Heart;
        case 4: return BlushShape::Star;
        default: return BlushShape::Round;
    }
}

// Colour, trim, back part and cut all hang on the wrapped k, so the two 25-entry tables and the
// case list below must stay in step.
HairStyle hairStyle(int n) {
    static const std::array<const char*, 25> colours{
        "#a0582f", "#f2c55c", "#3a2418", "#c0502a", "#6a3a20", "#e8d8a0", "#8a4a8a", "#2a2a3a", "#d08040",
        "#b07050", "#f0a0c0", "#5a3020", "#e0b060", "#7a5030", "#404060", "#c87848", "#9a6aa8", "#f8e0a0",
        "#683a28", "#a04030", "#d8a870", "#503828", "#70a0d0", "#e86080", "#302028"};
    static const std::array<HairCut, 25> cuts{
        HairCut::Long, HairCut::Bob, HairCut::Wavy, HairCut::Curly, HairCut::Buns, HairCut::Pixie,
        HairCut::Ponytail, HairCut::Long, HairCut::Braid, HairCut::Bob, HairCut::Pigtails, HairCut::Wavy,
        HairCut::Buns, HairCut::Curly, HairCut::Pixie, HairCut::Long, HairCut::Ponytail, HairCut::Wavy,
        HairCut::Braid, HairCut::Bob, HairCut::Pigtails, HairCut::Buns, HairCut::Pixie, HairCut::Curly,
        HairCut::Long};
    static const std::array<HairTrim, 5> trims{HairTrim::Tiara, HairTrim::Bow, HairTrim::Flower, HairTrim::None,
                                               HairTrim::Band};
    const int k = ((n % 25) + 25) % 25;
    HairStyle style;
    style.colour = hex(colours[static_cast<size_t>(k)]);
    // Trims cycle every five styles, so k = 3, 8, 13, 18 and 23 have none.
    style.trim = trims[static_cast<size_t>(k % 5)];
    switch (k) {
        case 0: case 2: case 3: case 7: case 8: case 11: case 13: case 15: case 17: case 18:
            style.backPart = true;
            break;
        default: break;
    }
    // Two-piece styles fall behind the shoulders; the one-piece ones stay around the head.
    const HairCut cut = cuts[static_cast<size_t>(k)];
    if (style.backPart) {
        style.cut = cut == HairCut::Bob || cut == HairCut::Pixie || cut == HairCut::Buns ? HairCut::Long : cut;
    } else {
        // Style 24 is listed as Long but has no back part, so it comes out as a Bob; Curly, Buns
        // and the like pass through unchanged.
        style.cut = cut == HairCut::Long || cut == HairCut::Wavy || cut == HairCut::Braid ? HairCut::Bob : cut;
    }
    return style;
}

TrimColours trimColours(HairTrim trim) {
    switch (trim) {
        case HairTrim::Tiara: return {palette::gold, palette::rose};
        case HairTrim::Bow: return {palette::rose, palette::pink};
        case HairTrim::Flower: return {palette::white, palette::gold};
        case HairTrim::Band: return {palette::sky, palette::sky};
        case HairTrim::None: break;
    }
    // None breaks out of the switch to here, so a caller gets a valid white pair even without a
    // trim.
    return {palette::white, palette::white};
}

}  // namespace assetgen
