// belvaro-asset-preview: lays the generated pictures of some manifest groups out where the
// manifest says they stand (at, scale, z), for looking at screens the game does not build yet.
//
//   belvaro-asset-preview build/Resources out.png "Level screen" [more group names...]
#include <cairo.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../Frame.h"
#include "../Manifest.h"

// The arguments are the manifest, the folder of pictures, the PNG to write and then one or more
// group names, so with the program's own name argc is at least 5.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: belvaro-asset-preview MANIFEST RESOURCES OUT.png GROUP...\n");
        return 2;
    }
    std::string error;
    const auto manifest = assetgen::readManifest(argv[1], error);
    if (!manifest) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // z orders live beside the placement in the manifest text.
    std::ifstream in(argv[1]);
    // The same file is parsed again as plain JSON because the loop below looks up z and starts
    // there by key, while the entries from readManifest supply the group, kind, place, scale and
    // parent.
    const auto json = nlohmann::json::parse(in, nullptr, false);
    std::vector<std::pair<double, const assetgen::ManifestEntry*>> order;
    for (const auto& entry : manifest->entries) {
        const bool wanted = std::any_of(argv + 4, argv + argc, [&](const char* g) { return entry.group == g; });
        if (!wanted || entry.kind != assetgen::AssetKind::Image || !entry.at) continue;
        double z = 0;
        bool hidden = false;
        for (const auto& group : json["groups"]) {
            for (const auto& item : group["entries"]) {
                // Items are matched by name across all groups and the search does not stop at a
                // hit, so when a name occurs twice the last one decides both z and hidden.
                if (item.value("name", "") != entry.name) continue;
                z = item.value("z", 0.0);
                hidden = item.value("starts", "") == "hidden";
            }
        }
        // Pieces of the spa's face layer are drawn with the layer, at its z 13.
        if (entry.parent == "face") z = 13 + z * 1e-3;
        // The tiny addition keeps equal z values in manifest order: a third entry at z 5 sorts as
        // 5.000002. The pointer refers into manifest->entries, which must stay unchanged while
        // order is in use.
        if (!hidden) order.emplace_back(z + order.size() * 1e-6, &entry);
    }
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    constexpr double kZoom = 2;
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 568 * kZoom, 320 * kZoom);
    cairo_t* cr = cairo_create(out);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.25);
    cairo_paint(cr);
    for (const auto& [z, entry] : order) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png((std::string(argv[2]) + "/" + entry->name).c_str());
        // Cairo reports a failed load through the surface's status, not a null pointer. A picture
        // that cannot be read is named and left out, and the rest are still drawn.
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "cannot read %s\n", entry->name.c_str());
            cairo_surface_destroy(picture);
            continue;
        }
        auto scale = assetgen::parseScale(entry->scale).value_or(assetgen::Point{1, 1});
        double x = entry->at->first, y = entry->at->second;
        if (entry->parent == "face") {
            // Positions on the face layer are scaled about the point (512, 384), which itself
            // stays put, and the picture shrinks or grows by the same factor.
            x = 512 + (x - 512) * assetgen::kFaceLayerScale;
            y = 384 + (y - 384) * assetgen::kFaceLayerScale;
            scale.x *= assetgen::kFaceLayerScale;
            scale.y *= assetgen::kFaceLayerScale;
        }
        const double w = cairo_image_surface_get_width(picture), h = cairo_image_surface_get_height(picture);
        cairo_save(cr);
        cairo_scale(cr, kZoom, kZoom);
        // Manifest heights count upwards and Cairo's downwards, so y is subtracted from 320. Cairo
        // applies the last transform first: the picture is scaled about its centre, moved into
        // place, then zoomed.
        cairo_translate(cr, x * assetgen::kRx, 320 - y * assetgen::kRy);
        cairo_scale(cr, scale.x, scale.y);
        cairo_set_source_surface(cr, picture, -w / 2, -h / 2);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(picture);
    }
    cairo_destroy(cr);
    cairo_surface_write_to_png(out, argv[3]);
    cairo_surface_destroy(out);
    return 0;
}
