// The sounds the build must make: every entry of kind "sound" in the asset manifest.
//
// The manifest's exact layout belongs to the asset tool; this reader only needs objects that
// carry "kind": "sound" and a name ("name", else "file" or "path"), wherever they sit.
//
//   SoundList list = readSoundNames(jsonText);
//   if (!list.error.empty()) ...;   for (const std::string& name : list.names) ...
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace soundgen {

struct SoundList {
    std::vector<std::string> names;  // in manifest order, each once
    std::string error;               // empty when the manifest could be read
};

SoundList readSoundNames(std::string_view manifestText);

}  // namespace soundgen
