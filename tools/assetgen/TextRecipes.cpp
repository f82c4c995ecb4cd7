// Pictures that are mostly words: the game's title in each language and the language buttons
// (a flag and the language's name). The bundled font has Latin, Greek and Cyrillic letters, so
// other scripts are named in English under their flag.
#include <algorithm>
#include <cmath>

#include "RecipeRegistry.h"
#include "Shapes.h"

namespace assetgen {
namespace {

// The title: "Belvaro" in big candy letters with a crown, and the language underneath.
void title(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    roundedRect(cr, w * 0.04, h * 0.16, w * 0.92, h * 0.62, h * 0.2);
    fillSoft(cr, withAlpha(palette::white, 0.85), 2);
    caption(cr, f.text("caption", "Belvaro"), w / 2, h * 0.44, h * 0.3, palette::rose, palette::white);
    caption(cr, f.text("subtitle", "Princess Makeover"), w / 2, h * 0.67, h * 0.1, palette::violet);
    polygon(cr, {w * 0.42, h * 0.2, w * 0.4, h * 0.04, w * 0.46, h * 0.12, w * 0.5, h * 0.0, w * 0.54, h * 0.12,
                 w * 0.6, h * 0.04, w * 0.58, h * 0.2});
    fillSoft(cr, palette::gold, 1.5);
    const std::string language = f.text("language");
    if (!language.empty()) {
        roundedRect(cr, w * 0.3, h * 0.8, w * 0.4, h * 0.16, h * 0.08);
        fillSoft(cr, palette::lilac, 1.2);
        caption(cr, language, w / 2, h * 0.88, h * 0.09, palette::white, darker(palette::lilac, 0.7));
    }
}

void bands(cairo_t* cr, double x, double y, double w, double h, bool vertical, std::initializer_list<Rgba> colours) {
    const double n = static_cast<double>(colours.size());
    int i = 0;
    for (const Rgba& c : colours) {
        if (vertical) cairo_rectangle(cr, x + w * i / n, y, w / n + 0.3, h);
        else cairo_rectangle(cr, x, y + h * i / n, w, h / n + 0.3);
        fillOnly(cr, c);
        ++i;
    }
}

void flag(cairo_t* cr, const std::string& code, double x, double y, double w, double h) {
    const Rgba red = hex("#e23b3b"), blue = hex("#2f5fbf"), white = palette::white, yellow = hex("#ffd23f");
    const Rgba green = hex("#2e9e57"), black = hex("#2b2b2b"), saffron = hex("#ff9f33");
    const double cx = x + w / 2, cy = y + h / 2;
    if (code == "zh") {
        bands(cr, x, y, w, h, false, {red});
        star(cr, x + w * 0.22, y + h * 0.3, h * 0.18, h * 0.07, 5);
        fillOnly(cr, yellow);
        for (int i = 0; i < 4; ++i) {
            star(cr, x + w * (0.4 + (i % 2) * 0.06), y + h * (0.12 + i * 0.12), h * 0.05, h * 0.02, 5);
            fillOnly(cr, yellow);
        }
    } else if (code == "fr") {
        bands(cr, x, y, w, h, true, {blue, white, red});
    } else if (code == "de") {
        bands(cr, x, y, w, h, false, {black, red, yellow});
    } else if (code == "es") {
        bands(cr, x, y, w, h, false, {red, yellow, yellow, red});
    } else if (code == "ru") {
        bands(cr, x, y, w, h, false, {white, blue, red});
    } else if (code == "ko") {
        bands(cr, x, y, w, h, false, {white});
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, h * 0.25, M_PI, 2 * M_PI);
        fillOnly(cr, red);
        cairo_new_sub_path(cr);
        cairo_arc(cr, cx, cy, h * 0.25, 0, M_PI);
        fillOnly(cr, blue);
    } else if (code == "ja") {
        bands(cr, x, y, w, h, false, {white});
        ellipse(cr, cx, cy, h * 0.28, h * 0.28);
        fillOnly(cr, red);
    } else if (code == "nl") {
        bands(cr, x, y, w, h, false, {red, white, blue});
    } else if (code == "ar") {
        bands(cr, x, y, w, h, false, {green});
        caption(cr, "~", cx, cy, h * 0.4, white, green);
    } else if (code == "hi") {
        bands(cr, x, y, w, h, false, {saffron, white, green});
        ellipse(cr, cx, cy, h * 0.12, h * 0.12);
        strokeOnly(cr, blue, h * 0.03);
    } else {  // English: a blue field with a white and a red cross
        bands(cr, x, y, w, h, false, {blue});
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + w, y + h);
        cairo_move_to(cr, x + w, y);
        cairo_line_to(cr, x, y + h);
        strokeOnly(cr, white, h * 0.16);
        cairo_move_to(cr, cx, y);
        cairo_line_to(cr, cx, y + h);
        cairo_move_to(cr, x, cy);
        cairo_line_to(cr, x + w, cy);
        strokeOnly(cr, white, h * 0.3);
        strokeOnly(cr, red, h * 0.16);
        cairo_move_to(cr, cx, y);
        cairo_line_to(cr, cx, y + h);
        strokeOnly(cr, red, h * 0.16);
    }
}

// Language_%d.png: params code (flag) and caption (the language's name).
// The largest caption size up to `largest` at which `text`, with its rim, is at most `width` wide.
double fittingCaptionSize(cairo_t* cr, const std::string& text, double width, double largest) {
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, largest);
    cairo_text_extents_t extents;
    cairo_text_extents(cr, text.c_str(), &extents);
    cairo_restore(cr);
    const double rimmed = extents.width + largest * 0.22;  // the rim adds half its line on each side
    return rimmed > width ? largest * width / rimmed : largest;
}

// The tile sits inside its picture with room above, so the popup's top row stays clear of the
// box's inner border; the caption is fitted inside the tile, however long the name.
void languageTile(Frame& f) {
    cairo_t* cr = f.cr;
    const double w = f.w, h = f.h;
    roundedRect(cr, w * 0.05, h * 0.11, w * 0.9, h * 0.85, w * 0.17);
    fillSoft(cr, palette::white, w * 0.025);
    cairo_save(cr);
    roundedRect(cr, w * 0.16, h * 0.18, w * 0.68, h * 0.45, w * 0.06);
    cairo_clip_preserve(cr);
    cairo_new_path(cr);
    flag(cr, f.text("code"), w * 0.16, h * 0.18, w * 0.68, h * 0.45);
    cairo_restore(cr);
    roundedRect(cr, w * 0.16, h * 0.18, w * 0.68, h * 0.45, w * 0.06);
    strokeOnly(cr, palette::grey, w * 0.015);
    const std::string name = f.text("caption");
    const double size = fittingCaptionSize(cr, name, w * 0.8, h * 0.14);
    caption(cr, name, w / 2, h * 0.78, size, palette::ink);
}

}  // namespace

void addTextRecipes(RecipeRegistry& registry) {
    registry.add("title", title);
    registry.add("language-tile", languageTile);
}

}  // namespace assetgen
