// Every placeholder recipe by name. Each family of recipes lives in its own file and adds
// itself through one function; the manifest names the recipe of each picture.
//
//   const Recipe* draw = recipes().find("button-icon");
//   if (draw) (*draw)(frame);
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Frame.h"

namespace assetgen {

using Recipe = std::function<void(Frame&)>;

class RecipeRegistry {
public:
    void add(const std::string& name, Recipe recipe) { recipes_[name] = std::move(recipe); }
    const Recipe* find(const std::string& name) const {
        const auto it = recipes_.find(name);
        return it == recipes_.end() ? nullptr : &it->second;
    }
    std::vector<std::string> names() const;

private:
    std::map<std::string, Recipe> recipes_;
};

// All families registered once.
const RecipeRegistry& recipes();

// The families.
void addButtonRecipes(RecipeRegistry& registry);
void addCharacterRecipes(RecipeRegistry& registry);
void addBuildingRecipes(RecipeRegistry& registry);
void addRoomPropRecipes(RecipeRegistry& registry);
void addSpaToolRecipes(RecipeRegistry& registry);
void addSpaFaceRecipes(RecipeRegistry& registry);
void addBackgroundRecipes(RecipeRegistry& registry);
void addParticleTextureRecipes(RecipeRegistry& registry);
void addTextRecipes(RecipeRegistry& registry);
void addMakeUpRecipes(RecipeRegistry& registry);
void addStylingRecipes(RecipeRegistry& registry);
void addDressUpRecipes(RecipeRegistry& registry);
void addSalonRecipes(RecipeRegistry& registry);

}  // namespace assetgen
