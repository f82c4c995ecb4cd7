/*
 * Decides from a file name alone what kind of sound it stands for. recipeFor drops the extension,
 * evens out the separators and then tests in a fixed order: music, spoken line, effect keyword,
 * with a default family when no keyword fits. hashName supplies the seed for the synthesiser's
 * noise, and describe flattens a recipe into one line that can be compared between runs. No state
 * is kept, so the same name gives the same recipe.
 */
#include "SoundRecipe.h"

#include <array>
#include <cctype>
#include <utility>

namespace soundgen {
namespace {

// Title voices whose file names are not in capitals.
constexpr std::array<std::string_view, 1> kSpokenTitles = {"belvaro"};

// First match wins, so the more particular keywords come first.
constexpr std::array<std::pair<std::string_view, EffectFamily>, 36> kKeywords = {{
    {"tape release", EffectFamily::Rip},   {"tape", EffectFamily::Thud},        {"pick out", EffectFamily::Pop},
    {"cucumber", EffectFamily::Thud},      {"scissor", EffectFamily::Snip},     {"cut", EffectFamily::Snip},
    {"pluck", EffectFamily::Pop},          {"pimple", EffectFamily::Pop},       {"pop", EffectFamily::Pop},
    {"shower", EffectFamily::Water},       {"spray", EffectFamily::Water},      {"steam", EffectFamily::Water},
    {"water", EffectFamily::Water},        {"blower", EffectFamily::Motor},     {"dryer", EffectFamily::Motor},
    {"trimmer", EffectFamily::Motor},      {"razer", EffectFamily::Motor},      {"razor", EffectFamily::Motor},
    {"straightener", EffectFamily::Motor}, {"machine", EffectFamily::Motor},    {"sparkle", EffectFamily::Sparkle},
    {"particle", EffectFamily::Sparkle},   {"restoration", EffectFamily::Sparkle}, {"object use", EffectFamily::Sparkle},
    {"towel", EffectFamily::Swish},        {"shampoo", EffectFamily::Swish},    {"rub", EffectFamily::Swish},
    {"brush", EffectFamily::Swish},        {"comb", EffectFamily::Swish},       {"powder", EffectFamily::Swish},
    {"drag", EffectFamily::Swish},         {"mask", EffectFamily::Swish},       {"button", EffectFamily::Click},
    {"tap", EffectFamily::Click},          {"click", EffectFamily::Click},      {"sound", EffectFamily::Click},
}};

// Repeated extensions all go, so "click.mp3.mp3" becomes "click". The match is case-sensitive:
// ".MP3" stays.
std::string stem(std::string_view name) {
    while (name.ends_with(".mp3")) name.remove_suffix(4);
    return std::string(name);
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // std::tolower is undefined for negative values other than EOF, so bytes above 127 are made
    // unsigned first.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Words separated by single spaces, without leading or trailing ones.
std::string words(std::string_view text) {
    // A separator adds a space only after a word has begun and not after another space, so "_tape
    // - release_" becomes "tape release" once the trailing space is removed.
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == '_' || c == '-') {
            if (!out.empty() && out.back() != ' ') out += ' ';
        } else {
            out += c;
        }
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Digits and punctuation neither help nor hurt, but at least one capital is needed: "3D" passes,
// "123" and "Tap" do not.
bool firstWordInCapitals(std::string_view text) {
    bool sawLetter = false;
    for (char c : text) {
        if (c == ' ') break;
        if (std::islower(static_cast<unsigned char>(c))) return false;
        if (std::isupper(static_cast<unsigned char>(c))) sawLetter = true;
    }
    return sawLetter;
}

}  // namespace

uint32_t hashName(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (char c : text) {
        // The cast gives the same hash whether char is signed or not; the unsigned multiplication
        // wraps at 32 bits by definition.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return hash;
}

SoundRecipe recipeFor(std::string_view name) {
    SoundRecipe recipe;
    // The seed comes from the untouched name, so "Tap.mp3" and "tap.mp3" share a family but differ
    // in seed.
    recipe.seed = hashName(name);
    const std::string spoken = words(stem(name));
    const std::string lower = lowered(spoken);
    // Tested before the capitals, so "MUSIC.mp3" is the music and not a spoken word.
    if (lower == "music") {
        recipe.kind = RecipeKind::Music;
        return recipe;
    }
    bool title = false;
    for (std::string_view t : kSpokenTitles) title = title || lower == t;
    if (title || firstWordInCapitals(spoken)) {
        recipe.kind = RecipeKind::Voice;
        // Lower case, so the synthesiser reads words rather than spelling out capitals.
        recipe.text = lower;
        return recipe;
    }
    recipe.kind = RecipeKind::Effect;
    for (const auto& [keyword, family] : kKeywords) {
        // A keyword may sit inside a longer word: "Haircut sound.mp3" matches "cut" and becomes a
        // Snip before "sound" is reached.
        if (lower.find(keyword) != std::string::npos) {
            recipe.family = family;
            // The synthesiser compares this text with literals such as "comb" and "pick out", so a
            // keyword changed in the table must be changed there too.
            recipe.variant = keyword;
            break;
        }
    }
    return recipe;
}

std::string describe(const SoundRecipe& recipe) {
    switch (recipe.kind) {
        case RecipeKind::Voice: return "voice \"" + recipe.text + "\"";
        case RecipeKind::Music: return "music";
        case RecipeKind::Effect: break;
    }
    // The family is written as its number in the enum, so reordering EffectFamily changes these
    // lines and causes effects to be made again.
    return "effect " + std::to_string(static_cast<int>(recipe.family)) + " " + recipe.variant + " " +
           std::to_string(recipe.seed);
}

}  // namespace soundgen
