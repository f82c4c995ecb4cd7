// The one palette every placeholder picture is painted from, so the screens look like one game.
//
//   Rgba skin = palette::skin;                 // named colours
//   Rgba c = colourFrom(params, "fill", palette::pink);   // "#rrggbb", a palette name, or the fallback
#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
};

Rgba hex(const char* text, double alpha = 1);
// Towards black (factor < 1) keeping alpha: the soft outline of a filled shape.
Rgba darker(Rgba c, double factor = 0.72);
Rgba lighter(Rgba c, double amount = 0.35);
Rgba withAlpha(Rgba c, double a);

namespace palette {
inline const Rgba pink = hex("#f59ac0");
inline const Rgba rose = hex("#e2578f");
inline const Rgba lilac = hex("#b79ce8");
inline const Rgba violet = hex("#8a63d2");
inline const Rgba sky = hex("#8fd3f4");
inline const Rgba blue = hex("#4f9fe6");
inline const Rgba mint = hex("#93e0c0");
inline const Rgba green = hex("#5cbf7a");
inline const Rgba cream = hex("#fff3dc");
inline const Rgba peach = hex("#ffc9a3");
inline const Rgba skin = hex("#fcd8bf");
inline const Rgba blush = hex("#f7a2a2");
inline const Rgba gold = hex("#f8c64a");
inline const Rgba orange = hex("#f59a45");
inline const Rgba red = hex("#e8505b");
inline const Rgba brown = hex("#9a5b3a");
inline const Rgba hair = hex("#a0582f");
inline const Rgba blonde = hex("#f2c55c");
inline const Rgba wood = hex("#d39a62");
inline const Rgba white = hex("#ffffff");
inline const Rgba grey = hex("#c9c4d6");
inline const Rgba ink = hex("#4a3552");
inline const Rgba water = hex("#7cc8f0");
}  // namespace palette

// A colour from the palette by name ("pink", "mint", ...) or "#rrggbb[aa]"; the fallback otherwise.
Rgba colourByName(const std::string& name, Rgba fallback);
Rgba colourFrom(const nlohmann::json& params, const char* key, Rgba fallback);

}  // namespace assetgen
