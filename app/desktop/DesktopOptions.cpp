/*
 * Parses the player's command line on top of a set of defaults and builds the help text. Words are
 * read left to right, and the first mistake ends the parse with its message in the result. Flags,
 * --record and --seed are handled here; the other known options go to the headless command-line
 * code.
 */
#include "app/desktop/DesktopOptions.h"

#include <string_view>

#include "app/headless/CommandLine.h"

namespace desktop {

DesktopOptionsResult parseDesktopOptions(std::span<const char* const> args, DesktopOptions defaults) {
    // The defaults are the starting point, so an option that is not named keeps the value it came
    // in with.
    DesktopOptionsResult result{std::move(defaults), {}};
    DesktopOptions& options = result.options;
    headless::CommandLine line(args);
    while (line.next()) {
        const std::string_view name = line.name();
        // Flags take no value, so --help=1 is an error. --help does not end the parse: a mistake
        // after it is still reported.
        if (name == "--help" || name == "-h" || name == "--events") {
            if (line.hasInlineValue()) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
            (name == "--events" ? options.events : options.help) = true;
            continue;
        }
        // Checked before a value is taken, so a mistyped name is reported as unknown and not as
        // lacking a value. A new option with a value must be added here as well.
        const bool takesValue = name == "--window" || name == "--resources" || name == "--writable" ||
                                name == "--lang" || name == "--script" || name == "--record" || name == "--seed";
        if (!takesValue) {
            result.error = "unknown option \"" + std::string(line.word()) + "\"";
            return result;
        }
        const std::string_view value = line.takeValue();
        // An empty value is refused too, so an option cannot be used to blank out a default.
        if (value.empty()) {
            result.error = std::string(name) + " needs a value";
            return result;
        }
        if (name == "--record") {
            options.record = value;
            continue;
        }
        if (name == "--seed") {
            options.seed = headless::wholeNumber<uint64_t>(value);
            if (!options.seed) {
                result.error = "--seed wants a whole number, not \"" + std::string(value) + "\"";
                return result;
            }
            continue;
        }
        // result.error is still empty here because each earlier mistake returned, so any text in
        // it afterwards comes from this call.
        headless::applyCommonOption(name, value, options, result.error);
        if (!result.error.empty()) return result;
    }
    return result;
}

// The default window size in the text is typed by hand and has to follow windowWidth and
// windowHeight in DesktopOptions.
std::string desktopUsageText(const std::string& dataFolder) {
    return "usage: belvaro [options]\n"
           "Plays the game in a window: the mouse and touch-screen fingers touch, Escape is Back.\n"
           "\n"
           "  --window WxH       window size at start (default 1136x640)\n"
           "  --resources DIR    resource folder (default: the build's Resources)\n"
           "  --writable DIR     settings, the shared picture and the session recordings (default:\n"
           "                     $XDG_DATA_HOME/belvaro, else ~/.local/share/belvaro; here " + dataFolder + ")\n"
           "  --lang CODE        device language code (default: from $LANG, else en)\n"
           "  --seed N           seed of the game's random choices (default: a new one each session)\n"
           "  --script FILE      play a belvaro-headless script in real time, - for standard input;\n"
           "                     the window closes at its end\n"
           "  --record FILE      also write this session's recording to FILE\n"
           "  --events           print one line per event on standard output\n"
           "  --help             this text\n"
           "\n"
           "Every session is recorded as it is played, in the data folder:\n"
           "  " + dataFolder + "/last-session.txt      this session (or the last one)\n"
           "  " + dataFolder + "/previous-session.txt  the one before\n"
           "When something went wrong, send last-session.txt with the report: belvaro-headless --script\n"
           "FILE replays it frame for frame.\n";
}

}  // namespace desktop
