// The font side of Label: finding a usable font file and drawing lines of text into a picture.
// FreeType does it natively; the browser build draws with a canvas instead.
//
//   std::string path = findFontFile("DejaVuSans.ttf");            // empty when unusable
//   auto text = rasterizeText({U"Hello"}, path, 24, TextHAlignment::Left);
//   if (text) { text->size ...; text->image ... }                  // nullopt: the font failed
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tarnel/base/Geometry.h"
#include "tarnel/render/Image.h"
#include "tarnel/scene/Label.h"

namespace tarnel {

struct RasterizedText {
    Size size;    // longest line x line height times lines
    Image image;  // white, premultiplied; empty when nothing is drawn (blank text)
};

// `name` through the resources (an absolute path as it is); empty when it is no font this build can open.
std::string findFontFile(const std::string& name);

// std::nullopt when the font cannot be used at this size.
std::optional<RasterizedText> rasterizeText(const std::vector<std::u32string>& lines, const std::string& fontPath,
                                            float fontSize, TextHAlignment alignment);

}  // namespace tarnel
