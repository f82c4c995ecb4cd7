/*
 * Turns manifest text into a checked list of entries. readManifest loads the file and hands its
 * text to parseManifest, which walks the groups and passes each of their entries to readEntry for
 * checking and filling. The first problem found ends the whole parse: its message goes into the
 * caller's error string and std::nullopt comes back, so no partial list is returned.
 */
#include "Manifest.h"

#include <fstream>
#include <set>
#include <sstream>

namespace assetgen {
namespace {

// Read in both directions: kindFromName searches by text, kindName by value. A new AssetKind needs
// a row here, or the manifest can't name it and kindName gives "?".
const std::pair<const char*, AssetKind> kKinds[] = {
    {"image", AssetKind::Image},          {"particles", AssetKind::Particles},
    {"skeleton-json", AssetKind::SkeletonJson}, {"skeleton-atlas", AssetKind::SkeletonAtlas},
    {"sound", AssetKind::Sound},          {"font", AssetKind::Font},
};

std::optional<AssetKind> kindFromName(const std::string& name) {
    for (const auto& [text, kind] : kKinds) {
        if (name == text) return kind;
    }
    return std::nullopt;
}

// Fills entry field by field, so after a false result it may be half filled and must be dropped,
// as parseManifest does.
bool readEntry(const nlohmann::json& json, const std::string& group, ManifestEntry& entry, std::string& error) {
    if (!json.is_object() || !json.contains("name") || !json["name"].is_string()) {
        error = "an entry of " + group + " has no name";
        return false;
    }
    entry.name = json["name"].get<std::string>();
    entry.group = group;
    const auto kind = kindFromName(json.value("kind", std::string("image")));
    if (!kind) {
        error = entry.name + ": unknown kind";
        return false;
    }
    entry.kind = *kind;
    if (entry.kind == AssetKind::Image) {
        // A missing size becomes an empty array and fails the length test. The tests run left to
        // right, so get<int> is reached after the type checks. Both sides must lie in 1 to 8192:
        // [8192, 1] passes, [8193, 1] and [0, 64] do not.
        const auto& size = json.value("size", nlohmann::json::array());
        if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer() ||
            size[0].get<int>() <= 0 || size[1].get<int>() <= 0 || size[0].get<int>() > 8192 ||
            size[1].get<int>() > 8192) {
            error = entry.name + ": an image needs \"size\": [width, height]";
            return false;
        }
        entry.width = size[0].get<int>();
        entry.height = size[1].get<int>();
        entry.recipe = json.value("recipe", std::string());
        // An image that names a source is accepted without a recipe.
        if (entry.recipe.empty() && !json.contains("source")) {
            error = entry.name + ": an image needs a recipe";
            return false;
        }
    }
    entry.scale = json.value("scale", std::string("1"));
    if (json.contains("at")) {
        const auto& at = json["at"];
        if (!at.is_array() || at.size() != 2 || !at[0].is_number() || !at[1].is_number()) {
            error = entry.name + ": \"at\" must be [x, y]";
            return false;
        }
        entry.at = std::make_pair(at[0].get<double>(), at[1].get<double>());
    }
    entry.parent = json.value("parent", std::string());
    entry.source = json.value("source", std::string());
    entry.params = json.value("params", nlohmann::json::object());
    return true;
}

}  // namespace

const char* kindName(AssetKind kind) {
    for (const auto& [text, k] : kKinds) {
        if (k == kind) return text;
    }
    return "?";
}

std::optional<Manifest> parseManifest(const std::string& text, std::string& error) {
    // The false turns off parse exceptions, so malformed text gives a discarded value that the
    // next test catches.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("groups") || !json["groups"].is_array()) {
        error = "the manifest is not JSON with a \"groups\" array";
        return std::nullopt;
    }
    Manifest manifest;
    // Shared by all groups, so a name repeated under a different screen is rejected too.
    std::set<std::string> seen;
    for (const auto& group : json["groups"]) {
        const std::string title = group.value("screen", std::string("?"));
        for (const auto& item : group.value("entries", nlohmann::json::array())) {
            ManifestEntry entry;
            if (!readEntry(item, title, entry, error)) return std::nullopt;
            if (!seen.insert(entry.name).second) {
                error = entry.name + " is listed twice";
                return std::nullopt;
            }
            manifest.entries.push_back(std::move(entry));
        }
    }
    return manifest;
}

std::optional<Manifest> readManifest(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseManifest(text.str(), error);
}

}  // namespace assetgen
