#include "tarnel/scene/Label.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/Renderer.h"

namespace tarnel {
namespace {

// One FreeType library and one face per font file for the whole process.
class FontLibrary {
public:
    static FontLibrary& instance() {
        static FontLibrary library;
        return library;
    }
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Null when the file is not a font FreeType can open.
    FT_Face face(const std::string& path) {
        if (!library_) return nullptr;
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
        for (auto& [path, face] : faces_) {
            if (face) FT_Done_Face(face);
        }
        if (library_) FT_Done_FreeType(library_);
    }

    FT_Library library_ = nullptr;
    std::unordered_map<std::string, FT_Face> faces_;
};

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// A usable font file for `name` through the resources, or empty.
std::string findFont(const std::string& name) {
    if (name.empty()) return {};
    std::error_code error;
    if (name.front() == '/') {
        // Absolute paths (the system's copy of the fallback) bypass the resource folders.
        if (!std::filesystem::is_regular_file(name, error)) return {};
        return FontLibrary::instance().face(name) ? name : std::string();
    }
    const std::string path = FileUtils::instance().fullPathForFilename(name);
    if (path.empty() || !std::filesystem::is_regular_file(path, error)) return {};
    return FontLibrary::instance().face(path) ? path : std::string();
}

std::vector<std::u32string> splitLines(const std::string& utf8) {
    std::vector<std::u32string> lines(1);
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1f : extra == 2 ? lead & 0x0f : lead & 0x07;
        size_t next = i + 1;
        for (int k = 0; k < extra && extra > 0; ++k, ++next) {
            if (next >= utf8.size() || (static_cast<unsigned char>(utf8[next]) & 0xc0) != 0x80) {
                extra = -1;
                break;
            }
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[next]) & 0x3f);
        }
        if (extra < 0) cp = U'\uFFFD';
        i = next;
        if (cp == U'\n') {
            lines.emplace_back();
        } else if (cp != U'\r') {
            lines.back() += cp;
        }
    }
    return lines;
}

struct Glyph {
    int x = 0, y = 0;  // top-left in the text picture
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    auto* label = new Label();
    if (!label->initWithFont(text, fontName, fontSize)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize) {
    return create(text, fontFile, fontSize);
}

bool Label::initWithFont(const std::string& text, const std::string& fontName, float fontSize) {
    if (!Node::init()) return false;
    text_ = text;
    fontName_ = fontName;
    fontSize_ = std::max(1.0f, fontSize);
    resolveFont();
    render();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setFontName(const std::string& fontName) {
    if (fontName == fontName_) return;
    fontName_ = fontName;
    resolveFont();
    render();
}

void Label::setFontSize(float fontSize) {
    fontSize = std::max(1.0f, fontSize);
    if (fontSize == fontSize_) return;
    fontSize_ = fontSize;
    render();
}

void Label::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    render();
}

void Label::resolveFont() {
    const bool isFile = endsWith(fontName_, ".ttf") || endsWith(fontName_, ".otf") || endsWith(fontName_, ".ttc");
    fontPath_ = findFont(isFile ? fontName_ : fontName_ + ".ttf");
    if (!fontPath_.empty()) return;
    fontPath_ = findFont(kFallbackFont);
    if (fontPath_.empty()) fontPath_ = findFont(kSystemFallbackFont);
    if (fontPath_.empty()) {
        log("label: font \"%s\" not found and no fallback font; text is not drawn", fontName_.c_str());
    } else {
        log("label: font \"%s\" not found, using %s", fontName_.c_str(), fontPath_.c_str());
    }
}

void Label::render() {
    const std::vector<std::u32string> lines = splitLines(text_);
    FT_Face face = fontPath_.empty() ? nullptr : FontLibrary::instance().face(fontPath_);
    const auto pixelSize = static_cast<FT_UInt>(std::lround(fontSize_));
    if (!face || FT_Set_Pixel_Sizes(face, 0, pixelSize) != 0) {
        size_t longest = 0;
        for (const auto& line : lines) longest = std::max(longest, line.size());
        texture_.reset();
        setContentSize(Size(0.6f * fontSize_ * static_cast<float>(longest), fontSize_ * static_cast<float>(lines.size())));
        return;
    }

    const int ascender = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    const int lineHeight = std::max(1, static_cast<int>((face->size->metrics.height + 63) >> 6));
    std::vector<Glyph> glyphs;
    std::vector<int> lineWidths;
    std::vector<size_t> lineFirstGlyph;
    for (size_t row = 0; row < lines.size(); ++row) {
        lineFirstGlyph.push_back(glyphs.size());
        long penX = 0;  // 26.6 fixed point
        FT_UInt previous = 0;
        for (char32_t cp : lines[row]) {
            const FT_UInt index = FT_Get_Char_Index(face, cp);
            if (previous && index && FT_HAS_KERNING(face)) {
                FT_Vector kerning{};
                if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0) penX += kerning.x;
            }
            previous = index;
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0) continue;
            const FT_GlyphSlot slot = face->glyph;
            const FT_Bitmap& bitmap = slot->bitmap;
            Glyph glyph;
            glyph.x = static_cast<int>(penX >> 6) + slot->bitmap_left;
            glyph.y = static_cast<int>(row) * lineHeight + ascender - slot->bitmap_top;
            glyph.width = static_cast<int>(bitmap.width);
            glyph.height = static_cast<int>(bitmap.rows);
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
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    if (width <= 0 || glyphs.empty()) {
        texture_.reset();
        return;
    }

    Image image;
    image.width = width;
    image.height = height;
    image.premultiplied = true;
    image.rgba.assign(static_cast<size_t>(width) * height * 4, 0);
    lineFirstGlyph.push_back(glyphs.size());
    for (size_t row = 0; row < lines.size(); ++row) {
        const int slack = width - lineWidths[row];
        const int shift = alignment_ == TextHAlignment::Left ? 0 : alignment_ == TextHAlignment::Center ? slack / 2 : slack;
        for (size_t g = lineFirstGlyph[row]; g < lineFirstGlyph[row + 1]; ++g) {
            const Glyph& glyph = glyphs[g];
            for (int y = 0; y < glyph.height; ++y) {
                const int py = glyph.y + y;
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
    if (texture_) {
        texture_->updatePixels(std::move(image));
    } else {
        texture_ = Texture2D::createWithImage(std::move(image));
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || contentSize_.isEmpty()) return;
    const Color4B color = displayColor();
    const float w = contentSize_.width;
    const float h = contentSize_.height;
    auto corner = [&](float x, float y, float u, float v) {
        const Vec2 p = nodeToWorld.apply(Vec2(x, y));
        return Vertex{p.x, p.y, u, v, color};
    };
    const Quad quad{corner(0, 0, 0, 1), corner(w, 0, 1, 1), corner(0, h, 0, 0), corner(w, h, 1, 0)};
    renderer.submitQuads(texture_.get(), blendFunc_, ShaderKind::TextureColor, {&quad, 1});
}

}  // namespace tarnel
