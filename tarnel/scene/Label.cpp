/*
 * Draws a string as one textured quad. A change to the text, font, size or alignment rasterises
 * the whole string again at once, and drawing only submits the texture made then. The font path is
 * looked up apart from that, when the font name is set, and must be known before rasterising.
 * Without a usable font the label keeps an estimated size but draws nothing.
 */
#include "tarnel/scene/Label.h"

#include <algorithm>
#include <vector>

#include "tarnel/base/Log.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/render/Image.h"
#include "tarnel/render/Renderer.h"
#include "tarnel/scene/LabelText.h"

namespace tarnel {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Decodes UTF-8 into code points, one string a line. The result has at least one line, so empty
// text still has a line's height, and a trailing newline adds an empty line. Carriage returns are
// dropped, so CRLF breaks once.
std::vector<std::u32string> splitLines(const std::string& utf8) {
    std::vector<std::u32string> lines(1);
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Counts the continuation bytes from the lead byte's high bits; -1 marks a byte that
        // cannot start a character. For C3 A9, extra is 1 and cp starts as 3, then becomes (3 <<
        // 6) | 0x29 = 0xE9.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xe ? 2 : (lead >> 3) == 0x1e ? 3 : -1;
        char32_t cp = extra == 0 ? lead : extra == 1 ? lead & 0x1f : extra == 2 ? lead & 0x0f : lead & 0x07;
        size_t next = i + 1;
        for (int k = 0; k < extra && extra > 0; ++k, ++next) {
            if (next >= utf8.size() || (static_cast<unsigned char>(utf8[next]) & 0xc0) != 0x80) {
                // `next` stays on the byte that broke the sequence, so it is decoded afresh and a
                // newline there still ends the line.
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
    // Must precede render(), which reads the path found here.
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
    // Clamped before comparing, so asking for 0 on a label already at 1 does no work.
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

// A name without a font suffix gets ".ttf", so "Sans" is sought as "Sans.ttf". Failing that, two
// fallbacks are tried in turn; the path stays empty if neither is found.
void Label::resolveFont() {
    const bool isFile = endsWith(fontName_, ".ttf") || endsWith(fontName_, ".otf") || endsWith(fontName_, ".ttc");
    fontPath_ = findFontFile(isFile ? fontName_ : fontName_ + ".ttf");
    if (!fontPath_.empty()) return;
    fontPath_ = findFontFile(kFallbackFont);
    if (fontPath_.empty()) fontPath_ = findFontFile(kSystemFallbackFont);
    if (fontPath_.empty()) {
        log("label: font \"%s\" not found and no fallback font; text is not drawn", fontName_.c_str());
    } else {
        log("label: font \"%s\" not found, using %s", fontName_.c_str(), fontPath_.c_str());
    }
}

void Label::render() {
    const std::vector<std::u32string> lines = splitLines(text_);
    auto text = fontPath_.empty() ? std::nullopt : rasterizeText(lines, fontPath_, fontSize_, alignment_);
    if (!text) {
        size_t longest = 0;
        for (const auto& line : lines) longest = std::max(longest, line.size());
        texture_.reset();
        // Estimates the size from the longest line and the line count: at font size 20, two lines
        // of 5 and 3 characters give 0.6 * 20 * 5 = 60 by 40.
        setContentSize(Size(0.6f * fontSize_ * static_cast<float>(longest), fontSize_ * static_cast<float>(lines.size())));
        return;
    }
    setContentSize(text->size);
    // Rasterising can succeed with no pixels; the measured size is kept while the old texture
    // goes, so the former text is not drawn.
    if (text->image.empty()) {
        texture_.reset();
    } else if (texture_) {
        texture_->updatePixels(std::move(text->image));
    } else {
        texture_ = Texture2D::createWithImage(std::move(text->image));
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
    // v runs against the node's y: the bottom corners take 1 and the top ones 0.
    const Quad quad{corner(0, 0, 0, 1), corner(w, 0, 1, 1), corner(0, h, 0, 0), corner(w, h, 1, 0)};
    renderer.submitQuads(texture_.get(), blendFunc_, ShaderKind::TextureColor, {&quad, 1});
}

}  // namespace tarnel
