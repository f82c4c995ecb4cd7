// Label text drawn by the browser's canvas, with the resource fonts loaded before main.
#include <cstdlib>

#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/web/WebBridge.h"
#include "tarnel/scene/LabelText.h"

namespace tarnel {
namespace {

// Lines are joined by a newline between them, with none after the last, so "a" and "b" give "a\nb"
// and an empty line still keeps its row.
std::string toUtf8(const std::vector<std::u32string>& lines) {
    std::string out;
    for (size_t row = 0; row < lines.size(); ++row) {
        if (row > 0) out += '\n';
        for (char32_t cp : lines[row]) {
            if (cp == 0) continue;  // the browser side reads up to the first NUL
            if (cp < 0x80) {
                out += static_cast<char>(cp);
            } else if (cp < 0x800) {
                out += static_cast<char>(0xc0 | (cp >> 6));
                out += static_cast<char>(0x80 | (cp & 0x3f));
            } else if (cp < 0x10000) {
                // Three bytes carry 4 + 6 + 6 bits: U+20AC becomes 0xe2 0x82 0xac.
                out += static_cast<char>(0xe0 | (cp >> 12));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
                out += static_cast<char>(0x80 | (cp & 0x3f));
            } else {
                out += static_cast<char>(0xf0 | (cp >> 18));
                out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
                out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
                out += static_cast<char>(0x80 | (cp & 0x3f));
            }
        }
    }
    return out;
}

}  // namespace

std::string findFontFile(const std::string& name) {
    if (name.empty()) return {};
    const std::string path = name.front() == '/' ? name : FileUtils::instance().fullPathForFilename(name);
    // A name starting with a slash skips the search path but still has to pass the browser's
    // usability check; an empty string tells the caller there is no font to use.
    return !path.empty() && tarnel_web_font_usable(path.c_str()) ? path : std::string();
}

std::optional<RasterizedText> rasterizeText(const std::vector<std::u32string>& lines, const std::string& fontPath,
                                            float fontSize, TextHAlignment alignment) {
    int size[2] = {0, 0};
    const std::string text = toUtf8(lines);
    void* result = tarnel_web_text(text.c_str(), fontPath.c_str(), fontSize, static_cast<int>(alignment), size);
    // The bridge has three answers: -1 is a failure, null means a size without pixels, and
    // anything else is a buffer this function must free.
    if (result == reinterpret_cast<void*>(-1)) return std::nullopt;
    RasterizedText out;
    out.size = Size(static_cast<float>(size[0]), static_cast<float>(size[1]));
    if (!result) return out;
    auto* pixels = static_cast<uint8_t*>(result);
    out.image.width = size[0];
    out.image.height = size[1];
    out.image.premultiplied = true;
    // The cast comes first so that the whole product is computed in size_t, not int.
    out.image.rgba.assign(pixels, pixels + static_cast<size_t>(size[0]) * size[1] * 4);
    std::free(pixels);
    return out;
}

}  // namespace tarnel
