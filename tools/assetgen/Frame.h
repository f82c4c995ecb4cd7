// What a recipe draws into: a cairo context set up so that one unit is one window point of the
// 568 x 320 design size, y down, the box (0, 0)-(w, h) being the whole canvas as the game shows it.
//
// The canvas keeps its pixel size from the manifest; the frame turns "how the game shows it"
// (scale and, for pictures that must line up, the design point it stands at) into this mapping,
// so round things come out round on screen and parts of one scene meet where the game puts them.
//
//   void drawCloud(Frame& f) { ellipse(f.cr, f.w / 2, f.h / 2, f.w / 2, f.h / 3); fillSoft(f.cr, palette::white, 2); }
//   Point p = f.design(409, 605);   // a design point (1024 x 768, y up) in the frame's units
#pragma once

#include <cairo.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

#include "Manifest.h"
#include "Point.h"

namespace assetgen {

// The 568 x 320 window and its 1024 x 768 layout space.
inline constexpr double kWindowW = 568, kWindowH = 320;
inline constexpr double kRx = kWindowW / 1024, kRy = kWindowH / 768, kS = (kRx + kRy) / 2;
// The spa's face layer is scaled by this about the window centre.
inline constexpr double kFaceLayerScale = 0.9;

// Window points per canvas pixel, horizontally and vertically; std::nullopt for a bad text.
std::optional<Point> parseScale(const std::string& text);

struct Frame {
    cairo_t* cr = nullptr;
    double w = 0, h = 0;  // the box in window points
    const ManifestEntry* entry = nullptr;
    const nlohmann::json* params = nullptr;
    // Window point (y up) of the box's top-left corner, when the entry has a design position.
    std::optional<Point> origin;
    // The hand-authored resource folder (recipes that follow a hand-written file read it there).
    std::string resourceDir;

    // A point of the 1024 x 768 layout space (y up) in frame units; the entry must be placed.
    Point design(double x, double y) const;
    // Lengths of the layout space in points.
    static double dx(double designUnits) { return designUnits * kRx; }
    static double dy(double designUnits) { return designUnits * kRy; }

    double number(const char* key, double fallback) const;
    std::string text(const char* key, const std::string& fallback = {}) const;
};

// Applies the entry's scale and position to `cr` (a fresh context on a w x h pixel surface) and
// fills the frame. False (with `error`) when the scale cannot be read.
bool setUpFrame(Frame& frame, cairo_t* cr, const ManifestEntry& entry, std::string& error);

}  // namespace assetgen
