/*
 * Steps through an argument list word by word, splitting "--name=value" words, and reads window
 * sizes. next() has to be called before a word is looked at; takeValue() moves the same position,
 * so a following word it consumes is not met again as an option. The views point into the caller's
 * arguments, which must outlive them.
 */
#include "app/headless/CommandLine.h"

#include "tarnel/render/Image.h"

namespace headless {

bool CommandLine::next() {
    if (next_ >= args_.size()) return false;
    const char* word = args_[next_++];
    word_ = word ? word : "";
    name_ = word_;
    inlineValue_.reset();
    // "--seed=7" gives the name "--seed" and the value "7", while "a=b" stays whole.
    if (const size_t equals = word_.find('='); word_.starts_with("--") && equals != std::string_view::npos) {
        name_ = word_.substr(0, equals);
        inlineValue_ = word_.substr(equals + 1);
    }
    return true;
}

std::string_view CommandLine::takeValue() {
    if (inlineValue_) return *inlineValue_;
    if (next_ < args_.size() && args_[next_]) return args_[next_++];
    return {};
}

std::optional<WindowSize> parseWindowSize(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    // Split at the first x, so "800x600x2" is refused: "600x2" is no whole number.
    const auto width = wholeNumber<int>(text.substr(0, x));
    const auto height = wholeNumber<int>(text.substr(x + 1));
    if (!width || !height) return std::nullopt;
    if (*width < 1 || *height < 1 || *width > tarnel::kMaxImageSide || *height > tarnel::kMaxImageSide) {
        return std::nullopt;
    }
    return WindowSize{*width, *height};
}

std::string windowSizeError(std::string_view value) {
    return "--window wants WIDTHxHEIGHT in pixels, 1 to " + std::to_string(tarnel::kMaxImageSide) + " each, not \"" +
           std::string(value) + "\"";
}

}  // namespace headless
