// The seven categories of the make-up styling stage as plain data: their button and thumbnail
// pictures, catalogue sizes, tags, the face picture a style puts on, the look global it sets and
// its compliment; and the hair styles' back parts and placements.
//
//   const StyleCategoryInfo& lips = styleCategory(StyleCategory::Lips);
//   std::string picture = numberedPicture(lips.stylePattern, 3);   // "P3_Lips_3.png"
//   int tag = thumbnailTag(StyleCategory::Lips, 3);                 // 7003
#pragma once

#include <array>
#include <optional>
#include <string>

#include "tarnel/base/Geometry.h"

// The category number c used in tags (thumbnail 1000c + i, up 100c, down 100c + 1).
enum class StyleCategory : int { Blush = 1, EyeBall, EyeShadow, EyeBrow, EyeLash, Hair, Lips };
inline constexpr int kStyleCategoryCount = 7;

struct StyleCategoryInfo {
    StyleCategory category;
    const char* name;              // for logs and tests
    const char* buttonPicture;
    const char* thumbnailPattern;  // "%d" = thumbnail number
    int count;                     // thumbnails in the catalogue
    int pageSize;                  // thumbnails on one page of the strip
    // Thumbnails a tap puts a style on (1..responding). Eye colour and eyebrow stop at 10 and
    // hair at 22: their last thumbnails are shown and paged to but stay inert, so the dress-up
    // stage's pictures need only cover the numbers this stage can set.
    int responding;
    const char* stylePattern;      // face picture of style %d; null for hair (see hairPictures)
    int* look;                     // the look global the category sets
    const char* compliment;        // its own spoken compliment, or null
};

// In category-number order (index c - 1).
const std::array<StyleCategoryInfo, kStyleCategoryCount>& styleCategories();
const StyleCategoryInfo& styleCategory(StyleCategory category);
inline int categoryIndex(StyleCategory category) { return static_cast<int>(category) - 1; }

inline int thumbnailTag(StyleCategory category, int i) { return 1000 * static_cast<int>(category) + i; }
inline int upButtonTag(StyleCategory category) { return 100 * static_cast<int>(category); }
inline int downButtonTag(StyleCategory category) { return 100 * static_cast<int>(category) + 1; }

// `pattern` with its one %d filled with `n`.
std::string numberedPicture(const char* pattern, int n);

// --- Hair -------------------------------------------------------------------------------------
// Styles drawn in two pieces, a front part over the face and a back part behind the body.
bool hairHasBackPart(int style);

struct HairPictures {
    std::string front;
    std::optional<std::string> back;  // none: the back sprite is hidden
};
// "P3_Hair_%d_Front.png" and "P3_Hair_%d_Back.png" for two-piece styles, else "P3_Hair_%d.png".
HairPictures hairPictures(int style);

struct HairPlacement {
    tarnel::Vec2 front;                // design point in the character layer
    std::optional<tarnel::Vec2> back;  // none: the back sprite is not moved
};
// Where a style's sprites stand once it is put on.
HairPlacement hairPlacement(int style);

// Where both hair sprites stand at creation and once hair is taken off.
inline constexpr tarnel::Vec2 kFrontHairHome{500, 326};
inline constexpr tarnel::Vec2 kBackHairHome{501, 329};
