// PNG bytes of an opaque white picture for every image of the manifest, at the manifest's size.
// The stage tests run each case in a process of its own, and encoding some 850 pictures took most
// of every case's time, so the bytes are kept in the build folder, keyed by the manifest's text,
// and made again only when the manifest changes.
#pragma once

#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tarnel/render/Image.h"
#include "tarnel/render/ImageCodec.h"

namespace testpictures {

using Pictures = std::map<std::string, std::string>;

namespace detail {

inline Pictures encodeAll(const nlohmann::json& manifest) {
    Pictures out;
    for (const auto& group : manifest["groups"]) {
        for (const auto& entry : group.value("entries", nlohmann::json::array())) {
            if (entry.value("kind", "") != "image" || !entry.contains("size")) continue;
            tarnel::Image image;
            image.width = entry["size"][0].get<int>();
            image.height = entry["size"][1].get<int>();
            image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
            std::vector<uint8_t> png;
            if (tarnel::encodePng(image, png)) out[entry["name"].get<std::string>()] = std::string(png.begin(), png.end());
        }
    }
    return out;
}

// The kept file: for each picture, "<name length> <png length>\n<name><png>".
inline bool read(const std::filesystem::path& file, Pictures& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    size_t nameLength = 0, pngLength = 0;
    while (in >> nameLength >> pngLength && in.get() == '\n') {
        std::string name(nameLength, '\0'), png(pngLength, '\0');
        if (!in.read(name.data(), static_cast<std::streamsize>(nameLength)) ||
            !in.read(png.data(), static_cast<std::streamsize>(pngLength)))
            return false;
        out.emplace(std::move(name), std::move(png));
    }
    return in.eof() && !out.empty();
}

// Written under a name of this process's and renamed, so a case running beside it reads a whole
// file or none.
inline void write(const std::filesystem::path& file, const Pictures& pictures) {
    std::error_code ignored;
    std::filesystem::create_directories(file.parent_path(), ignored);
    const std::filesystem::path partial = file.string() + "." + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        for (const auto& [name, png] : pictures) out << name.size() << ' ' << png.size() << '\n' << name << png;
        if (!out) {
            std::filesystem::remove(partial, ignored);
            return;
        }
    }
    std::filesystem::rename(partial, file, ignored);
}

}  // namespace detail

inline const Pictures& whiteManifestPictures() {
    static const Pictures pictures = [] {
        std::ifstream in(std::string(BELVARO_SOURCE_DIR) + "/Resources/manifest.json");
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
        if (manifest.is_discarded() || !manifest.contains("groups")) return Pictures{};
        std::ostringstream key;
        key << std::hex << std::hash<std::string>{}(text);
        const std::filesystem::path kept =
            std::filesystem::path(BELVARO_BINARY_DIR) / "tests" / ("white-pictures-" + key.str() + ".bin");
        Pictures made;
        if (detail::read(kept, made)) return made;
        made = detail::encodeAll(manifest);
        if (!made.empty()) detail::write(kept, made);
        return made;
    }();
    return pictures;
}

}  // namespace testpictures
