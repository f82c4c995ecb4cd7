#include "app/headless/HeadlessOptions.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "tarnel/render/Image.h"

namespace headless {
namespace {

template <typename Number>
std::optional<Number> wholeNumber(std::string_view text) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

bool parseWindow(std::string_view text, Options& options) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto width = wholeNumber<int>(text.substr(0, x));
    auto height = wholeNumber<int>(text.substr(x + 1));
    if (!width || !height) return false;
    if (*width < 1 || *height < 1 || *width > tarnel::kMaxImageSide || *height > tarnel::kMaxImageSide) return false;
    options.windowWidth = *width;
    options.windowHeight = *height;
    return true;
}

}  // namespace

OptionsResult parseOptions(std::span<const char* const> args) {
    OptionsResult result;
    Options& options = result.options;
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i] ? args[i] : "";
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        if (arg.starts_with("--")) {
            if (auto equals = arg.find('='); equals != std::string_view::npos) {
                name = arg.substr(0, equals);
                inlineValue = arg.substr(equals + 1);
            }
        }

        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--events") {
            if (inlineValue) {
                result.error = "--events takes no value";
                return result;
            }
            options.events = true;
            continue;
        }

        const bool takesValue = name == "--window" || name == "--resources" || name == "--writable" ||
                                name == "--lang" || name == "--seed" || name == "--script";
        if (!takesValue) {
            result.error = "unknown option \"" + std::string(arg) + "\"";
            return result;
        }
        std::string_view value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < args.size() && args[i + 1]) {
            value = args[++i];
        } else {
            result.error = std::string(name) + " needs a value";
            return result;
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
        } else if (name == "--seed") {
            auto seed = wholeNumber<uint64_t>(value);
            if (!seed) {
                result.error = "--seed wants a whole number, not \"" + std::string(value) + "\"";
                return result;
            }
            options.seed = *seed;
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

std::string usageText() {
    return "usage: belvaro-headless [options]\n"
           "Runs the game with a fixed 1/60 s step and no display.\n"
           "\n"
           "  --window WxH       surface size in pixels (default 1280x720)\n"
           "  --resources DIR    resource folder (default: the build's Resources)\n"
           "  --writable DIR     writable folder (default: a fresh temporary folder, removed at exit)\n"
           "  --lang CODE        device language code the host reports (default en)\n"
           "  --seed N           seed of the engine's random source (default 1)\n"
           "  --script FILE      script to run, - for standard input (default: a 3 s demo)\n"
           "  --events           print one line per event on standard output\n"
           "  --help             this text\n"
           "\n"
           "Script commands, one a line, # starts a comment; X Y are points of the 1024x768\n"
           "layout space, y up:\n"
           "  wait SECONDS | frames N | tap X Y | down X Y | move X Y | up X Y\n"
           "  drag X1 Y1 X2 Y2 [STEPS] | back | background | foreground | surface\n"
           "  host ScaleMyView ARG | host isAdColonyAdAvailable | host AdColonyVideoShown\n"
           "  shot FILE | quit\n"
           "A bad line stops the run with \"line N: message\" and exit code 2.\n";
}

}  // namespace headless
