// Small deterministic synthesiser for the game's effects and its music loop.
//
// Everything is built from noise bursts, filtered noise, sine chirps and sweeps, shaped by
// envelopes; the seed picks pitches and timings so sounds of one family still differ.
//
//   std::vector<float> samples = synthesiseEffect(recipe, kSampleRate);   // mono, -1..1
//   std::vector<float> loop = synthesiseMusic(kSampleRate);
#pragma once

#include <vector>

#include "SoundRecipe.h"

namespace soundgen {

inline constexpr int kSampleRate = 44100;

std::vector<float> synthesiseEffect(const SoundRecipe& recipe, int sampleRate);
// A short gentle loop that ends where it starts.
std::vector<float> synthesiseMusic(int sampleRate);

}  // namespace soundgen
