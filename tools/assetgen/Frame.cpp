/*
 * Turns a manifest entry into a frame that recipes draw in: its scale text becomes points per
 * pixel, which sets the frame's size and the cairo scaling. setUpFrame must succeed first, because
 * number and text read through the parameter pointer it stores. The frame only borrows the entry
 * and the cairo context, so both must outlive it.
 */
#include "Frame.h"

#include <cstdlib>

namespace assetgen {
namespace {

// One axis of a scale text: "0.9rx", "ry", "1.2s", "1" (points per pixel as written).
std::optional<double> axisScale(std::string part) {
    while (!part.empty() && part.front() == ' ') part.erase(part.begin());
    while (!part.empty() && part.back() == ' ') part.pop_back();
    if (part.empty()) return std::nullopt;
    double unit = 1;
    auto endsWith = [&](const char* suffix) {
        const std::string s(suffix);
        return part.size() >= s.size() && part.compare(part.size() - s.size(), s.size(), s) == 0;
    };
    if (endsWith("rx")) {
        unit = kRx;
        part.resize(part.size() - 2);
    } else if (endsWith("ry")) {
        unit = kRy;
        part.resize(part.size() - 2);
    } else if (endsWith("s")) {
        unit = kS;
        part.resize(part.size() - 1);
    } else if (part == "natural") {
        return 1.0;
    }
    // A unit alone counts as factor 1, so "ry" gives kRy and "0.9rx" gives 0.9 * kRx.
    if (part.empty()) return unit;
    char* end = nullptr;
    const double factor = std::strtod(part.c_str(), &end);
    // Leftover characters fail the whole text, and zero or less is refused because setUpFrame
    // divides by the result.
    if (end == part.c_str() || *end != '\0' || factor <= 0) return std::nullopt;
    return factor * unit;
}

}  // namespace

std::optional<Point> parseScale(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos) {
        // "rx,ry" written short as "rxry"; a single factor applies to both axes.
        if (text == "rxry") return Point{kRx, kRy};
        auto both = axisScale(text);
        if (!both) return std::nullopt;
        return Point{*both, *both};
    }
    auto x = axisScale(text.substr(0, comma));
    auto y = axisScale(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return Point{*x, *y};
}

Point Frame::design(double x, double y) const {
    const Point o = origin.value_or(Point{});
    // Design y points up and frame y down, hence the swapped subtraction; the entry's own position
    // lands at (w / 2, h / 2).
    return {x * kRx - o.x, o.y - y * kRy};
}

double Frame::number(const char* key, double fallback) const {
    const auto it = params->find(key);
    // A value of the wrong type counts as missing.
    return it != params->end() && it->is_number() ? it->get<double>() : fallback;
}

std::string Frame::text(const char* key, const std::string& fallback) const {
    const auto it = params->find(key);
    return it != params->end() && it->is_string() ? it->get<std::string>() : fallback;
}

bool setUpFrame(Frame& frame, cairo_t* cr, const ManifestEntry& entry, std::string& error) {
    auto scale = parseScale(entry.scale);
    if (!scale) {
        error = entry.name + ": cannot read scale \"" + entry.scale + "\"";
        return false;
    }
    Point perPixel = *scale;
    const bool inFace = entry.parent == "face";
    if (inFace) {
        perPixel.x *= kFaceLayerScale;
        perPixel.y *= kFaceLayerScale;
    }
    frame.cr = cr;
    frame.entry = &entry;
    frame.params = &entry.params;
    frame.w = entry.width * perPixel.x;
    frame.h = entry.height * perPixel.y;
    // Undoes the enlargement: 100 pixels at 2 points each are drawn 200 wide and scaled by 1/2.
    cairo_scale(cr, 1 / perPixel.x, 1 / perPixel.y);
    if (entry.at) {
        double x = entry.at->first, y = entry.at->second;
        if (inFace) {
            // Face entries shrink or grow about (512, 384), so their position needs the same
            // factor as their size.
            x = 512 + (x - 512) * kFaceLayerScale;
            y = 384 + (y - 384) * kFaceLayerScale;
        }
        // Stores the left edge and the top edge, with y still pointing up as design expects.
        frame.origin = Point{x * kRx - frame.w / 2, y * kRy + frame.h / 2};
    }
    return true;
}

}  // namespace assetgen
