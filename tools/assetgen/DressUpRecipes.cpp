// The dress-up stage: its room, panels and buttons, and the princess in parts.
#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

void plainCard(Frame& f) {
    roundedRect(f.cr, 2, 2, f.w - 4, f.h - 4, 6);
    fillSoft(f.cr, palette::pink, 1.5);
}

}  // namespace

void addDressUpRecipes(RecipeRegistry& registry) {
    for (const char* name : {"dressup-room", "dressup-confetti", "dressup-carpet", "dressup-hair-back", "dressup-body",
                             "dressup-eye-white", "dressup-eyeball", "dressup-face", "dressup-blush",
                             "dressup-hair-front", "dressup-brows", "dressup-eye-shadow", "dressup-lashes",
                             "dressup-closed-eyes", "dressup-dress", "dressup-necklace", "dressup-lips", "dressup-done",
                             "dressup-panel", "dressup-panel-front", "dressup-category", "dressup-arrow",
                             "dressup-thumb"}) {
        registry.add(name, plainCard);
    }
}

}  // namespace assetgen
