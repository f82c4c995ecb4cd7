// Writes mono 16-bit PCM WAV files, the form the MP3 encoder reads.
//
//   if (!writeWav("/tmp/click.wav", samples, 44100)) ...;
#pragma once

#include <string>
#include <vector>

namespace soundgen {

// Samples are clamped to -1..1.
bool writeWav(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace soundgen
