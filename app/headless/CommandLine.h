// Walks a command line of "--name value" and "--name=value" words; the headless runner and the
// desktop player share it, each with its own options.
//
//   CommandLine line(args);
//   while (line.next()) {
//       if (line.name() == "--events") { events = !line.hasInlineValue(); continue; }
//       const std::string_view value = line.takeValue();   // "=value", else the next word
//   }
#pragma once

#include <charconv>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace headless {

class CommandLine {
public:
    explicit CommandLine(std::span<const char* const> args) : args_(args) {}

    // Moves to the next word; false after the last one.
    bool next();
    std::string_view word() const { return word_; }
    // The part before '=' for a "--" word, else the whole word.
    std::string_view name() const { return name_; }
    bool hasInlineValue() const { return inlineValue_.has_value(); }
    // The "=value" part, else the following word (consumed); empty when there is neither.
    std::string_view takeValue();

private:
    std::span<const char* const> args_;
    size_t next_ = 0;
    std::string_view word_;
    std::string_view name_;
    std::optional<std::string_view> inlineValue_;
};

// The whole text as a number, nothing before or after it.
template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

struct WindowSize {
    int width = 0;
    int height = 0;
};

// "WIDTHxHEIGHT", each side 1 to tarnel::kMaxImageSide pixels.
std::optional<WindowSize> parseWindowSize(std::string_view text);
// What --window says about a value parseWindowSize refused.
std::string windowSizeError(std::string_view value);

// The valued options both programs take: --window, --resources, --writable, --lang, --script. Stores the value
// in the like-named fields of `options`; false when `name` is none of them. A bad --window sets `error`.
template <typename Options>
bool applyCommonOption(std::string_view name, std::string_view value, Options& options, std::string& error) {
    if (name == "--window") {
        const auto size = parseWindowSize(value);
        if (!size) {
            error = windowSizeError(value);
        } else {
            options.windowWidth = size->width;
            options.windowHeight = size->height;
        }
    } else if (name == "--resources") {
        options.resources = value;
    } else if (name == "--writable") {
        options.writable = value;
    } else if (name == "--lang") {
        options.language = value;
    } else if (name == "--script") {
        options.script = value;
    } else {
        return false;
    }
    return true;
}

}  // namespace headless
