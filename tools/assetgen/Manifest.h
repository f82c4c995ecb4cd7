// The asset manifest: every file the game loads, grouped by screen, and how each is made.
//
//   auto manifest = readManifest("Resources/manifest.json");   // std::nullopt + a message on stderr
//   for (const ManifestEntry& e : manifest->entries) if (e.kind == AssetKind::Image) ...
#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace assetgen {

enum class AssetKind { Image, Particles, SkeletonJson, SkeletonAtlas, Sound, Font };

struct ManifestEntry {
    std::string name;          // exactly as the game asks for it
    AssetKind kind = AssetKind::Image;
    std::string group;         // the screen it belongs to
    int width = 0, height = 0; // canvas in pixels (images)
    std::string recipe;        // how a placeholder picture is drawn
    std::string scale = "1";   // how the game shows it: "rx,ry", "s", "1.2s", "0.9rx,ry", "1" (unscaled)
    std::optional<std::pair<double, double>> at;  // design point it is shown at, when it must line up
    std::string parent;        // "face": a child of the spa's face layer (scaled 0.9 about the centre)
    std::string source;        // a file copied instead of generated (fonts)
    nlohmann::json params = nlohmann::json::object();
};

struct Manifest {
    std::vector<ManifestEntry> entries;
};

const char* kindName(AssetKind kind);
std::optional<Manifest> parseManifest(const std::string& text, std::string& error);
std::optional<Manifest> readManifest(const std::string& path, std::string& error);

}  // namespace assetgen
