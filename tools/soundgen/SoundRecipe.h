// How one sound name becomes a sound: a spoken line, a synthesised effect or the music.
//
// A name whose first word is in capitals ("VERY NATURAL.mp3") is a spoken line of its words;
// the title name ("belvaro.mp3") is spoken too. "music.mp3" is the music. Any other name is
// an effect, its family chosen by keywords ("shower", "scissor", "sparkle", ...).
//
//   SoundRecipe recipe = recipeFor("TIME TO DRESS UP DIFFRENTLY TODAY.mp3");
//   recipe.kind == RecipeKind::Voice;  recipe.text == "time to dress up diffrently today"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace soundgen {

enum class RecipeKind : uint8_t { Voice, Effect, Music };

enum class EffectFamily : uint8_t {
    Click,    // buttons and taps
    Sparkle,  // particles, sparkles, magic
    Water,    // shower, spray, steam
    Swish,    // towel, brush, drag, comb, powder, shampoo, masks
    Motor,    // dryer, blower, trimmer, razor, straightener, machines
    Snip,     // scissors
    Pop,      // plucker, pimple, picking something off
    Thud,     // putting something down, sticking tape on
    Rip,      // tape coming off
    Chime,    // anything else
};

struct SoundRecipe {
    RecipeKind kind = RecipeKind::Effect;
    std::string text;                       // Voice: what is said
    EffectFamily family = EffectFamily::Chime;
    std::string variant;                    // the keyword that chose the family
    uint32_t seed = 0;                      // from the name, so each sound differs but never changes
};

SoundRecipe recipeFor(std::string_view name);
// A stable 32-bit hash (FNV-1a).
uint32_t hashName(std::string_view text);
// One line naming everything the recipe depends on, to tell when a sound must be made again.
std::string describe(const SoundRecipe& recipe);

}  // namespace soundgen
