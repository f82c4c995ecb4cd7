/*
 * Collects sound names by walking the parsed JSON depth first, so an entry is found however deeply
 * it is nested. Text that does not parse yields an error message and no names.
 */
#include "SoundManifest.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace soundgen {
namespace {

void collect(const nlohmann::json& node, std::vector<std::string>& names) {
    if (node.is_array()) {
        for (const auto& child : node) collect(child, names);
        return;
    }
    if (!node.is_object()) return;
    const auto kind = node.find("kind");
    if (kind != node.end() && kind->is_string() && *kind == "sound") {
        for (const char* key : {"name", "file", "path"}) {
            const auto name = node.find(key);
            if (name == node.end() || !name->is_string()) continue;
            const std::string value = name->get<std::string>();
            if (std::find(names.begin(), names.end(), value) == names.end()) names.push_back(value);
            // The first key that holds a string wins; the others are not looked at.
            break;
        }
        // A sound entry is a leaf: anything nested inside it is not searched.
        return;
    }
    for (const auto& [key, child] : node.items()) collect(child, names);
}

}  // namespace

SoundList readSoundNames(std::string_view manifestText) {
    SoundList list;
    const nlohmann::json root = nlohmann::json::parse(manifestText, nullptr, false);
    if (root.is_discarded()) {
        list.error = "the manifest is not valid JSON";
        return list;
    }
    collect(root, list.names);
    return list;
}

}  // namespace soundgen
