/*
 * Keeps the styling stage's catalogue data in one constant table and works out the picture names
 * and positions of hair styles. Callers fetch a row with styleCategory() and fill its patterns
 * through numberedPicture(); hair has no face pattern in its row, so its names come from
 * hairPictures(). Rows must stay in StyleCategory order, because the lookup goes by index and does
 * not compare the row's category field.
 */
#include "StylingCategories.h"

#include <algorithm>
#include <cstdio>

#include "GameState.h"

const std::array<StyleCategoryInfo, kStyleCategoryCount>& styleCategories() {
    static const std::array<StyleCategoryInfo, kStyleCategoryCount> table{{
        {StyleCategory::Blush, "blush", "P3_Blush.png", "P3_Blush_Thumbs_%d.png", 20, 4, 20, "P3_Blushes_%d.png",
         &blush, "NICE BLUSHER .mp3"},
        {StyleCategory::EyeBall, "eye colour", "P3_eye-colour.png", "P3_Eye_Ball_Thumbs_%d.png", 12, 4, 10,
         "P3_Eye_Ball_%d.png", &eye_ball, nullptr},
        {StyleCategory::EyeShadow, "eye shadow", "P3_Eye_Shadow.png", "P3_Eye_Shadow_Thumbs_%d.png", 20, 4, 20,
         "P3_Eye_Shadow_%d.png", &eye_shadow, "WOW GREAT EYE SHADOW .mp3"},
        {StyleCategory::EyeBrow, "eyebrow", "P3_Eye_Brow.png", "P3_Eyebrow_Thumbs_%d.png", 12, 4, 10,
         "P3_Eyebrow_%d.png", &eye_brow, "WOW PERFECT EYE BROWS.mp3"},
        {StyleCategory::EyeLash, "eye lash", "P3_Eye_Lash.png", "P3_Eye_Lash_Thumbs_%d.png", 20, 4, 20,
         "P3_Eye_Lash_%d.png", &eye_lash, "AHA MASCARA.mp3"},
        {StyleCategory::Hair, "hair", "P3_Comb.png", "P3_Hair_Thumbs_%d.png", 24, 3, 22, nullptr, &hair, nullptr},
        {StyleCategory::Lips, "lipstick", "P3_Lipstick.png", "P3_Lips_Thumbs_%d.png", 20, 4, 20, "P3_Lips_%d.png",
         &lips, "LOVELY SHADE OF LIPS STICK.mp3"},
    }};
    return table;
}

const StyleCategoryInfo& styleCategory(StyleCategory category) {
    // A value outside the enum lands on the nearest row instead of outside the table: 0 gives
    // index -1 and so Blush, 9 gives index 8 and so Lips.
    const int index = std::clamp(categoryIndex(category), 0, kStyleCategoryCount - 1);
    return styleCategories()[static_cast<size_t>(index)];
}

std::string numberedPicture(const char* pattern, int n) {
    char name[64];
    // A name longer than 63 characters is cut, not written past the buffer.
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

bool hairHasBackPart(int style) {
    constexpr std::array<int, 10> kTwoPiece{0, 2, 3, 7, 8, 11, 13, 15, 17, 18};
    return std::find(kTwoPiece.begin(), kTwoPiece.end(), style) != kTwoPiece.end();
}

HairPictures hairPictures(int style) {
    if (hairHasBackPart(style)) {
        return {numberedPicture("P3_Hair_%d_Front.png", style), numberedPicture("P3_Hair_%d_Back.png", style)};
    }
    return {numberedPicture("P3_Hair_%d.png", style), std::nullopt};
}

HairPlacement hairPlacement(int style) {
    switch (style) {
        case 3: return {{500, 326}, tarnel::Vec2(500, 330)};
        case 2: return {{500, 315}, tarnel::Vec2(500, 339)};
        case 12:
        case 20: return {{501, 327}, std::nullopt};
        // One-piece styles such as 5 also get a back position here, although hairPictures() names
        // no back picture for them.
        default: return {kFrontHairHome, kBackHairHome};
    }
}
