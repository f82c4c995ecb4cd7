#include "app/desktop/DesktopOptions.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "tarnel/render/Image.h"

namespace desktop {
namespace {

std::optional<int> wholeNumber(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool parseWindow(std::string_view text, DesktopOptions& options) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    const auto width = wholeNumber(text.substr(0, x));
    const auto height = wholeNumber(text.substr(x + 1));
    if (!width || !height) return false;
    if (*width < 1 || *height < 1 || *width > tarnel::kMaxImageSide || *height > tarnel::kMaxImageSide) return false;
    options.windowWidth = *width;
    options.windowHeight = *height;
    return true;
}

}  // namespace

DesktopOptionsResult parseDesktopOptions(std::span<const char* const> args, DesktopOptions defaults) {
    DesktopOptionsResult result{std::move(defaults), {}};
    DesktopOptions& options = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i] ? args[i] : "";
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }

        if (name == "--help" || name == "-h" || name == "--events") {
            if (inlineValue) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
            (name == "--events" ? options.events : options.help) = true;
            continue;
        }
        const bool takesValue = name == "--window" || name == "--resources" || name == "--writable" ||
                                name == "--lang" || name == "--script";
        if (!takesValue) {
            result.error = "unknown option \"" + std::string(arg) + "\"";
            return result;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && args[i + 1]) {
            value = args[++i];
        }
        if (value.empty()) {
            result.error = std::string(name) + " needs a value";
            return result;
        }

        if (name == "--window") {
            if (!parseWindow(value, options)) {
                result.error = "--window wants WIDTHxHEIGHT in pixels, 1 to " + std::to_string(tarnel::kMaxImageSide) +
                               " each, not \"" + std::string(value) + "\"";
                return result;
            }
        } else if (name == "--resources") {
            options.resources = value;
        } else if (name == "--writable") {
            options.writable = value;
        } else if (name == "--lang") {
            options.language = value;
        } else {
            options.script = value;
        }
    }
    return result;
}

std::string desktopUsageText() {
    return "usage: belvaro [options]\n"
           "Plays the game in a window: the mouse and touch-screen fingers touch, Escape is Back.\n"
           "\n"
           "  --window WxH       window size at start (default 1136x640)\n"
           "  --resources DIR    resource folder (default: the build's Resources)\n"
           "  --writable DIR     settings and the shared picture (default: $XDG_DATA_HOME/belvaro,\n"
           "                     else ~/.local/share/belvaro)\n"
           "  --lang CODE        device language code (default: from $LANG, else en)\n"
           "  --script FILE      play a belvaro-headless script in real time, - for standard input;\n"
           "                     the window closes at its end\n"
           "  --events           print one line per event on standard output\n"
           "  --help             this text\n";
}

}  // namespace desktop
