/*
 * Parses hex colours, shades them and resolves colour names to Rgba values. colourFrom reads a
 * JSON value and passes its text to colourByName, which sends text starting with # to hex and
 * looks up the rest in a table, using the caller's fallback when the name isn't there.
 */
#include "Palette.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

namespace assetgen {

Rgba hex(const char* text, double alpha) {
    if (text[0] == '#') ++text;
    const size_t length = std::strlen(text);
    // Text of a wrong length gives opaque magenta, not the fallback of colourByName.
    if (length != 6 && length != 8) return {1, 0, 1, 1};
    const unsigned long value = std::strtoul(text, nullptr, 16);
    Rgba c;
    // Eight digits carry alpha in the lowest byte, so the colour bytes sit 8 bits higher:
    // #11223380 gives r = 0x11 / 255 and a = 0x80 / 255 = 0.50, and the alpha argument is ignored.
    const int shift = length == 8 ? 8 : 0;
    c.r = ((value >> (16 + shift)) & 0xff) / 255.0;
    c.g = ((value >> (8 + shift)) & 0xff) / 255.0;
    c.b = ((value >> shift) & 0xff) / 255.0;
    c.a = length == 8 ? (value & 0xff) / 255.0 : alpha;
    return c;
}

Rgba darker(Rgba c, double factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Moves each component by the given share of its distance to 1: 0.5 with amount 0.35 becomes
// 0.675.
Rgba lighter(Rgba c, double amount) {
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

Rgba withAlpha(Rgba c, double a) { return {c.r, c.g, c.b, a}; }

Rgba colourByName(const std::string& name, Rgba fallback) {
    static const std::map<std::string, Rgba> kNamed = {
        {"pink", palette::pink},   {"rose", palette::rose},     {"lilac", palette::lilac}, {"violet", palette::violet},
        {"sky", palette::sky},     {"blue", palette::blue},     {"mint", palette::mint},   {"green", palette::green},
        {"cream", palette::cream}, {"peach", palette::peach},   {"skin", palette::skin},   {"blush", palette::blush},
        {"gold", palette::gold},   {"orange", palette::orange}, {"red", palette::red},     {"brown", palette::brown},
        {"hair", palette::hair},   {"blonde", palette::blonde}, {"wood", palette::wood},   {"white", palette::white},
        {"grey", palette::grey},   {"ink", palette::ink},       {"water", palette::water},
    };
    if (!name.empty() && name[0] == '#') return hex(name.c_str());
    const auto it = kNamed.find(name);
    return it != kNamed.end() ? it->second : fallback;
}

Rgba colourFrom(const nlohmann::json& params, const char* key, Rgba fallback) {
    const auto it = params.find(key);
    if (it == params.end() || !it->is_string()) return fallback;
    return colourByName(it->get<std::string>(), fallback);
}

}  // namespace assetgen
