// A line (or lines, split at "\n") of text rendered with FreeType into one texture.
//
// The font name is looked up in the resources as "NAME.ttf" (a name that already ends in
// .ttf or .otf is used as it is). A font that cannot be found or opened falls back to the
// bundled DejaVuSans.ttf (resources first, then the system's fonts-dejavu-core copy) with one
// log line. With no usable font at all the label takes an approximate size (0.6 * fontSize per
// character of its longest line x fontSize per line) and draws nothing.
// Glyphs are white and premultiplied; the node's colour tints them, its opacity fades them.
// Content size = the rendered text's size (longest line x line height times lines).
//
//   auto* score = Label::create("Score: 0", "Marker Felt", 24);
//   score->setColor(Color3B{255, 200, 0});
//   score->setString("Score: 10");
#pragma once

#include <cstdint>
#include <string>

#include "tarnel/base/RefPtr.h"
#include "tarnel/render/BlendFunc.h"
#include "tarnel/render/Texture2D.h"
#include "tarnel/scene/Node.h"

namespace tarnel {

enum class TextHAlignment : uint8_t { Left, Center, Right };

class Label : public Node {
public:
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    // Same lookup as create; the name is usually a file ("Fredoka.ttf").
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize);
    bool initWithFont(const std::string& text, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return fontName_; }
    // Points; values below 1 are taken as 1.
    void setFontSize(float fontSize);
    float getFontSize() const { return fontSize_; }
    // How lines shorter than the longest one sit.
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return alignment_; }

    // The font file in use, empty when no font works.
    const std::string& getFontPath() const { return fontPath_; }
    // Null while there is nothing to draw.
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blendFunc_ = blend; }
    const BlendFunc& getBlendFunc() const { return blendFunc_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    static constexpr const char* kFallbackFont = "DejaVuSans.ttf";
    static constexpr const char* kSystemFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

protected:
    Label() = default;

private:
    void resolveFont();
    void render();

    std::string text_;
    std::string fontName_;
    std::string fontPath_;
    float fontSize_ = 12;
    TextHAlignment alignment_ = TextHAlignment::Left;
    RefPtr<Texture2D> texture_;
    BlendFunc blendFunc_ = BlendFunc::premultiplied();
};

}  // namespace tarnel
