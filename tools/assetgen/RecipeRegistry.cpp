/*
 * Builds the one registry of recipes on first use by running each family's add function over it,
 * and lists the registered names.
 */
#include "RecipeRegistry.h"

namespace assetgen {

std::vector<std::string> RecipeRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, recipe] : recipes_) out.push_back(name);
    return out;
}

const RecipeRegistry& recipes() {
    // The static local is initialised once, on the first call; a name added twice keeps the later
    // family's recipe.
    static const RecipeRegistry registry = [] {
        RecipeRegistry r;
        addButtonRecipes(r);
        addCharacterRecipes(r);
        addBuildingRecipes(r);
        addRoomPropRecipes(r);
        addSpaToolRecipes(r);
        addSpaFaceRecipes(r);
        addBackgroundRecipes(r);
        addParticleTextureRecipes(r);
        addTextRecipes(r);
        addMakeUpRecipes(r);
        addStylingRecipes(r);
        addDressUpRecipes(r);
        addSalonRecipes(r);
        return r;
    }();
    return registry;
}

}  // namespace assetgen
