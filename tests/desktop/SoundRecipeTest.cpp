// How sound names become sounds, and what the synthesiser gives for each family.
#include <gtest/gtest.h>

#include <cmath>

#include "SoundManifest.h"
#include "SoundRecipe.h"
#include "Synth.h"

namespace {

using soundgen::EffectFamily;
using soundgen::RecipeKind;

// Follows a sound from its name to its samples without any audio device. recipeFor turns a file
// name into a kind with a spoken text or an effect family, and synthesiseEffect turns an effect's
// recipe into samples. synthesiseMusic needs no recipe, just a sample rate. readSoundNames stands
// before all this and picks the names out of the manifest's JSON.
TEST(SoundRecipe, SpokenLinesEffectsAndMusicByName) {
    struct Case {
        const char* name;
        RecipeKind kind;
        const char* text;  // voices
        // The default lets voice and music rows leave the family out; it is compared for effects
        // alone.
        EffectFamily family = EffectFamily::Chime;
    };
    // A spoken text is the name in lower case without its extension, even a doubled one, and
    // without the space before it. Spelling and digits stay as they are. An effect name with no
    // known word in it, such as the last row, falls back to a chime.
    const Case cases[] = {
        {"VERY NATURAL.mp3", RecipeKind::Voice, "very natural"},
        {"TIME TO DRESS UP DIFFRENTLY TODAY.mp3", RecipeKind::Voice, "time to dress up diffrently today"},
        {"SO GOOD .mp3", RecipeKind::Voice, "so good"},
        {"THAT'S NICE .mp3", RecipeKind::Voice, "that's nice"},
        {"I LOVE THIS 1.mp3", RecipeKind::Voice, "i love this 1"},
        {"TIME TO DO SOME LOVELY make up sparkle.mp3.mp3", RecipeKind::Voice, "time to do some lovely make up sparkle"},
        {"belvaro.mp3", RecipeKind::Voice, "belvaro"},
        {"music.mp3", RecipeKind::Music, ""},
        {"tap sound.mp3", RecipeKind::Effect, "", EffectFamily::Click},
        {"Other button.mp3", RecipeKind::Effect, "", EffectFamily::Click},
        {"Sparkle 3.mp3", RecipeKind::Effect, "", EffectFamily::Sparkle},
        {"object use sound.mp3", RecipeKind::Effect, "", EffectFamily::Sparkle},
        {"shower.mp3", RecipeKind::Effect, "", EffectFamily::Water},
        {"steam machine.mp3", RecipeKind::Effect, "", EffectFamily::Water},
        {"towel.mp3", RecipeKind::Effect, "", EffectFamily::Swish},
        {"eye shadow drag.mp3", RecipeKind::Effect, "", EffectFamily::Swish},
        {"blower.mp3", RecipeKind::Effect, "", EffectFamily::Motor},
        {"hair design machine sound.mp3", RecipeKind::Effect, "", EffectFamily::Motor},
        {"scissor cut.mp3", RecipeKind::Effect, "", EffectFamily::Snip},
        {"plucker.mp3", RecipeKind::Effect, "", EffectFamily::Pop},
        {"Cucumber pick out.mp3", RecipeKind::Effect, "", EffectFamily::Pop},
        {"Cucumber put.mp3", RecipeKind::Effect, "", EffectFamily::Thud},
        {"tape release.mp3", RecipeKind::Effect, "", EffectFamily::Rip},
        {"whatever.mp3", RecipeKind::Effect, "", EffectFamily::Chime},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const soundgen::SoundRecipe recipe = soundgen::recipeFor(c.name);
        EXPECT_EQ(recipe.kind, c.kind);
        if (c.kind == RecipeKind::Voice) {
            EXPECT_EQ(recipe.text, c.text);
        }
        if (c.kind == RecipeKind::Effect) {
            EXPECT_EQ(recipe.family, c.family);
        }
    }
}

TEST(SoundRecipe, EveryFamilyIsShortAudibleAndTheSameEachTime) {
    // The last name is nothing but an extension, so its recipe has no word to go by and must still
    // give a sound.
    for (const char* name : {"tap sound.mp3", "Sparkle 1.mp3", "shower.mp3", "spray.mp3", "steam machine.mp3",
                             "towel.mp3", "comb.mp3", "pink mask.mp3", "blower.mp3", "hair trimmer.mp3",
                             "scissor cut.mp3", "plucker.mp3", "Cucumber put.mp3", "tape release.mp3", ".mp3"}) {
        SCOPED_TRACE(name);
        const auto recipe = soundgen::recipeFor(name);
        const auto samples = soundgen::synthesiseEffect(recipe, soundgen::kSampleRate);
        ASSERT_FALSE(samples.empty());
        // Two seconds at most, counted in samples.
        EXPECT_LE(samples.size(), static_cast<size_t>(2 * soundgen::kSampleRate));
        float peak = 0;
        for (float s : samples) {
            // NaN has to be caught here: std::max(peak, NaN) returns peak, so the checks on the
            // peak would not notice it.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
        }
        EXPECT_GT(peak, 0.5f);
        // The upper bound leaves headroom below full scale, which is 1.
        EXPECT_LE(peak, 0.8f);
        // The second result must match sample for sample, so any noise has to start afresh in each
        // call and not carry on from the last one.
        EXPECT_EQ(samples, soundgen::synthesiseEffect(recipe, soundgen::kSampleRate));
    }
}

TEST(SoundRecipe, TheMusicLoopEndsQuietlyWhereItStarts) {
    const auto loop = soundgen::synthesiseMusic(soundgen::kSampleRate);
    ASSERT_GT(loop.size(), static_cast<size_t>(5 * soundgen::kSampleRate));
    // When the loop repeats, the last sample is followed by the first. With these limits the step
    // between them stays under 0.011, too small to be heard as a click.
    EXPECT_LT(std::abs(loop.back()), 1e-3f);
    EXPECT_LT(std::abs(loop.front()), 1e-2f);
}

TEST(SoundManifest, ReadsTheSoundEntriesOnly) {
    const auto list = soundgen::readSoundNames(R"({"assets": [
        {"name": "splash_lumivo.png", "kind": "picture"},
        {"name": "VERY NATURAL.mp3", "kind": "sound"},
        {"group": {"entries": [{"file": "shower.mp3", "kind": "sound"}, {"name": "shower.mp3", "kind": "sound"}]}}
    ]})");
    EXPECT_EQ(list.error, "");
    // The picture is left out. The shower sound sits deeper in the tree and appears twice, under
    // two different keys, but is listed once, and the names keep the order of the manifest.
    EXPECT_EQ(list.names, (std::vector<std::string>{"VERY NATURAL.mp3", "shower.mp3"}));
    // Text that cannot be parsed is reported through error and not by an exception.
    EXPECT_NE(soundgen::readSoundNames("{not json").error, "");
}

}  // namespace
