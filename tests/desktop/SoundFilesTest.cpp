// Every sound the manifest names is generated into the build's resources as an MP3 that plays.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "SoundManifest.h"

namespace {

namespace fs = std::filesystem;

// Takes the sound names from the manifest, finds each file in the source resources or else in the
// built ones, then checks that it begins like an MP3 and that SDL2_mixer can decode it. The test
// is skipped when there is no manifest or when a program needed to make the sounds is absent. This
// helper looks for such a program in each PATH directory in turn; an unset PATH finds nothing, and
// empty entries are passed over.
bool onPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
    }
    return false;
}

// An MPEG audio frame header at the start, after an ID3v2 tag if there is one.
bool startsWithMpegFrame(const std::string& bytes) {
    size_t at = 0;
    if (bytes.size() >= 10 && bytes.compare(0, 3, "ID3") == 0) {
        const auto b = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(bytes[i]) & 0x7f); };
        // An ID3v2 size has 7 bits in each of its four bytes and leaves out the 10-byte header.
        // Size bytes 0, 0, 2, 1 mean 2 * 128 + 1 = 257, so the first frame is looked for at 267.
        at = 10 + (b(6) << 21 | b(7) << 14 | b(8) << 7 | b(9));
    }
    // A tag may claim more bytes than the file has; this keeps the reads below inside the string.
    if (bytes.size() < at + 4) return false;
    const auto byte1 = static_cast<unsigned char>(bytes[at]);
    const auto byte2 = static_cast<unsigned char>(bytes[at + 1]);
    const bool sync = byte1 == 0xff && (byte2 & 0xe0) == 0xe0;
    // Layer bits of 01 stand for layer III: a second byte of 0xfb shifted right once ends in 01.
    const bool layer3 = ((byte2 >> 1) & 0x3) == 0x1;
    return sync && layer3;
}

TEST(GeneratedSounds, EveryManifestSoundIsAnMp3ThatDecodes) {
    const fs::path manifest = fs::path(BELVARO_SOURCE_DIR) / "Resources" / "manifest.json";
    const fs::path real = fs::path(BELVARO_SOURCE_DIR) / "Resources";
    const fs::path generated = fs::path(BELVARO_BINARY_DIR) / "Resources";
    if (!fs::exists(manifest)) GTEST_SKIP() << "no manifest yet at " << manifest;
    if (!onPath("espeak-ng") || !onPath("lame")) GTEST_SKIP() << "espeak-ng or lame is missing: no sounds are made";

    std::ifstream in(manifest);
    std::stringstream text;
    text << in.rdbuf();
    const soundgen::SoundList list = soundgen::readSoundNames(text.str());
    ASSERT_EQ(list.error, "");
    ASSERT_FALSE(list.names.empty()) << "the manifest lists no sounds";

    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024), 0);
    for (const std::string& name : list.names) {
        SCOPED_TRACE(name);
        // A file in the source tree wins over a generated one of the same name.
        const fs::path file = fs::exists(real / name) ? real / name : generated / name;
        std::ifstream sound(file, std::ios::binary);
        ASSERT_TRUE(sound) << "not generated: " << file;
        const std::string bytes{std::istreambuf_iterator<char>(sound), std::istreambuf_iterator<char>()};
        EXPECT_TRUE(startsWithMpegFrame(bytes)) << file;
        Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
        EXPECT_NE(chunk, nullptr) << Mix_GetError();
        if (chunk) {
            // Decoding can succeed and still give no samples, so the length is checked too.
            EXPECT_GT(chunk->alen, 0u);
            Mix_FreeChunk(chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
