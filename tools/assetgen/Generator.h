// Makes the build's resource folder from the manifest: real files from Resources/ are copied,
// every picture without one is drawn by its recipe, fonts are copied from the system.
//
//   GeneratorOptions options{"Resources/manifest.json", "Resources", "build/Resources"};
//   GeneratorReport report = generateAssets(options);   // report.ok, report.summary()
#pragma once

#include <string>
#include <vector>

namespace assetgen {

struct GeneratorOptions {
    std::string manifest;
    std::string resources;  // hand-authored files; one of the same name wins over a placeholder
    std::string output;
    int threads = 8;
};

struct GeneratorReport {
    bool ok = true;
    int entries = 0;
    int drawn = 0;          // placeholder pictures generated
    int silentSounds = 0;   // sounds named but not made yet
    int copied = 0;         // real files taken from the resource folder or the system
    int extras = 0;         // files in the resource folder the manifest does not name
    double seconds = 0;
    std::vector<std::string> errors;
    std::vector<std::string> placeholders;  // "name<TAB>kind"

    std::string summary() const;
};

GeneratorReport generateAssets(const GeneratorOptions& options);

}  // namespace assetgen
