// Label text through FreeType.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>

#include "tarnel/platform/FileUtils.h"
#include "tarnel/scene/LabelText.h"

namespace tarnel {
namespace {

// One FreeType library and one face per font file for the whole process.
class FontLibrary {
public:
    // The function-local static is built on the first call and destroyed at process exit, so
    // FreeType starts only once some text needs a font.
    static FontLibrary& instance() {
        static FontLibrary library;
        return library;
    }
    // A copy would release the same FreeType handles a second time in its destructor, so copying
    // is ruled out.
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when the file is not a font FreeType can open.
    FT_Face face(const std::string& path) {
        // Without a library no face can be opened, so every font counts as unusable and nothing is
        // cached.
        if (!library_) return nullptr;
        // The path string is the key, so two spellings of one file would get two faces. The
        // returned face belongs to this object and callers must not release it.
        auto found = faces_.find(path);
        if (found != faces_.end()) return found->second;
        FT_Face face = nullptr;
        if (FT_New_Face(library_, path.c_str(), 0, &face) != 0) face = nullptr;
        faces_.emplace(path, face);  // a broken file is remembered as broken
        return face;
    }

private:
    FontLibrary() {
        if (FT_Init_FreeType(&library_) != 0) library_ = nullptr;
    }
    ~FontLibrary() {
        // Faces go before the library, because FT_Done_FreeType also frees the faces still open
        // and a later FT_Done_Face would touch freed memory. Null entries stand for files that
        // failed to open.
        for (auto& [path, face] : faces_) {
            if (face) FT_Done_Face(face);
        }
        if (library_) FT_Done_FreeType(library_);
    }

    FT_Library library_ = nullptr;
    std::unordered_map<std::string, FT_Face> faces_;
};

// One rendered character, waiting to be blended once the widest line is known. The coverage holds
// width * height bytes, row by row with no padding.
struct Glyph {
    int x = 0, y = 0;  // top-left in the text picture
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

}  // namespace

// Opening the face is the real test of a font file. The path that comes back is the key under
// which the face is cached, so rasterizeText called with it reuses the open face.
std::string findFontFile(const std::string& name) {
    if (name.empty()) return {};
    std::error_code error;
    // The file test runs before face(), so a missing path is not remembered as broken and can
    // still work if the file appears later. Passing an error_code makes a failed test return false
    // instead of throwing.
    if (name.front() == '/') {
        // Absolute paths (the system's copy of the fallback) bypass the resource folders.
        if (!std::filesystem::is_regular_file(name, error)) return {};
        return FontLibrary::instance().face(name) ? name : std::string();
    }
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
    return FontLibrary::instance().face(path) ? path : std::string();
}

// Works in two passes: the first renders glyphs and measures each line, the second shifts the
// lines by the alignment and blends them into one image. At least one line is needed, since the
// widest is taken from the list.
std::optional<RasterizedText> rasterizeText(const std::vector<std::u32string>& lines, const std::string& fontPath,
                                            float fontSize, TextHAlignment alignment) {
    FT_Face face = FontLibrary::instance().face(fontPath);
    const auto pixelSize = static_cast<FT_UInt>(std::lround(fontSize));
    // The face is shared by all sizes of a font, so the pixel size has to be set again on each
    // call. A width of 0 means the same as the height.
    if (!face || FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) return std::nullopt;

    // FreeType metrics count 64ths of a pixel; adding 63 before the shift rounds up. An ascender
    // of 1000 (15.625 pixels) gives 1063 >> 6 = 16.
    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int lineHeight = std::max(1, static_cast<int>((face->size->metrics.height + 63) >> 6));
    std::vector<Glyph> glyphs;
    std::vector<int> lineWidths;
    std::vector<size_t> lineFirstGlyph;
    for (size_t row = 0; row < lines.size(); ++row) {
        // Marks where this row's glyphs start in the shared list; a blank row adds a start but no
        // glyphs.
        lineFirstGlyph.push_back(glyphs.size());
        long penX = 0;  // 26.6 fixed point
        FT_UInt previous = 0;
        for (char32_t cp : lines[row]) {
            const FT_UInt index = FT_Get_Char_Index(face, cp);
            // Index 0 means the font lacks the character, so no kerning is looked up next to it.
            if (previous && index && FT_HAS_KERNING(face)) {
                FT_Vector kerning{};
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0) penX += kerning.x;
            }
            previous = index;
            // A glyph that fails to load is left out and does not move the pen.
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            Glyph glyph;
            glyph.x = static_cast<int>(penX >> 6) + slot->bitmap_left;
            // bitmap_top counts upwards from the baseline while y grows downwards. With row 1,
            // line height 28, ascender 23 and bitmap_top 17, the glyph starts at y = 28 + 23 - 17
            // = 34.
            glyph.y = static_cast<int>(row) * lineHeight + ascender - slot->bitmap_top;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.height = static_cast<int>(bitmap.rows);
            // The face has a single glyph slot that the next load overwrites, so the pixels are
            // copied out now. Rows are copied one at a time because pitch may differ from the
            // width. A glyph without a grey bitmap is not drawn but still advances the pen.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.buffer) {
                glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
                for (int y = 0; y < glyph.height; ++y) {
                    const uint8_t* src = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
                    std::copy(src, src + glyph.width, glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * glyph.width);
                }
                glyphs.push_back(std::move(glyph));
            }
            penX += slot->advance.x;
        }
        lineWidths.push_back(static_cast<int>((penX + 63) >> 6));
    }

    const int width = *std::max_element(lineWidths.begin(), lineWidths.end());
    const int height = lineHeight * static_cast<int>(lines.size());
    RasterizedText text;
    text.size = Size(static_cast<float>(width), static_cast<float>(height));
    // Blank text keeps its measured size but returns an empty image.
    if (width <= 0 || glyphs.empty()) return text;

    Image image;
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    // All pixels start transparent, which the max() blending below relies on.
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    // The extra end marker lets the last row read lineFirstGlyph[row + 1] like the others.
    lineFirstGlyph.push_back(glyphs.size());
    for (size_t row = 0; row < lines.size(); ++row) {
        // A 60 pixel line in a 100 pixel picture has a slack of 40: it shifts by 0, 20 or 40 for
        // left, centre or right.
        const int slack = width - lineWidths[row];
        const int shift = alignment == TextHAlignment::Left ? 0 : alignment == TextHAlignment::Center ? slack / 2 : slack;
        for (size_t g = lineFirstGlyph[row]; g < lineFirstGlyph[row + 1]; ++g) {
            const Glyph& glyph = glyphs[g];
            for (int y = 0; y < glyph.height; ++y) {
                const int py = glyph.y + y;
                // Glyphs can reach past the measured box, for instance with a negative bitmap_left
                // at the line start, so pixels outside the image are dropped.
                if (py < 0 || py >= height) continue;
                for (int x = 0; x < glyph.width; ++x) {
                    const int px = glyph.x + shift + x;
                    if (px < 0 || px >= width) continue;
                    uint8_t* out = image.pixel(px, py);
                    // White premultiplied: every channel is the coverage; overlaps keep the stronger.
                    const uint8_t a = std::max(out[3], glyph.coverage[static_cast<size_t>(y) * glyph.width + x]);
                    out[0] = out[1] = out[2] = out[3] = a;
                }
            }
        }
    }
    text.image = std::move(image);
    return text;
}

}  // namespace tarnel
