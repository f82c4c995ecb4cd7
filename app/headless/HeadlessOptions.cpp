/*
 * Turns argument words into an Options value, for the command line and for a script's first line
 * alike. parseOptions walks the words once, stops at the first error and notes accepted names in
 * given. applyScriptArgs sends the script's line through the same parser and uses the two given
 * sets to let the command line win. It therefore needs options that parseOptions has already
 * filled, and must run before the seed, window or language are put to use.
 */
#include "app/headless/HeadlessOptions.h"

#include <sstream>
#include <string_view>
#include <vector>

#include "app/headless/CommandLine.h"
#include "app/headless/Monkey.h"
#include "tarnel/base/Log.h"

namespace headless {

// A repeated option overwrites the earlier one, so the last seed named counts. On an error the
// options hold what was read up to there, so callers look at error first.
OptionsResult parseOptions(std::span<const char* const> args) {
    OptionsResult result;
    Options& options = result.options;
    CommandLine line(args);
    while (line.next()) {
        const std::string_view name = line.name();
        // Help does not end the parsing: a bad word after it still gives an error.
        if (name == "--help" || name == "-h") {
            options.help = true;
            continue;
        }
        if (name == "--events" || name == "--summary") {
            // A switch is on by being named, so "--events=0" is refused rather than read as off.
            if (line.hasInlineValue()) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
            (name == "--events" ? options.events : options.summary) = true;
            options.given.insert(std::string(name));
            continue;
        }

        // The name is checked before a value is taken, so an unknown word is reported by itself. A
        // new option with a value has to be listed here and handled below or in applyCommonOption.
        const bool takesValue = name == "--window" || name == "--resources" || name == "--writable" ||
                                name == "--lang" || name == "--seed" || name == "--script" || name == "--shortcuts" ||
                                name == "--record" || name == "--monkey";
        if (!takesValue) {
            result.error = "unknown option \"" + std::string(line.word()) + "\"";
            return result;
        }
        const std::string_view value = line.takeValue();
        // "--record=" is an error, which keeps an empty record or script free to mean that none
        // was named.
        if (value.empty()) {
            result.error = std::string(name) + " needs a value";
            return result;
        }
        // Noted before the value is checked; a bad value returns an error, and applyScriptArgs
        // then drops the whole result.
        options.given.insert(std::string(name));
        if (name == "--record") {
            options.record = value;
            continue;
        }
        if (name == "--monkey") {
            // Zero is refused, so options.monkey at 0 can only mean that no random play was asked
            // for.
            auto events = wholeNumber<int64_t>(value);
            if (!events || *events < 1 || *events > kMaxMonkeyEvents) {
                result.error = "--monkey wants a number of events, 1 to " + std::to_string(kMaxMonkeyEvents) +
                               ", not \"" + std::string(value) + "\"";
                return result;
            }
            options.monkey = *events;
            continue;
        }

        if (name == "--seed") {
            auto seed = wholeNumber<uint64_t>(value);
            // Tests whether a number was read, not its value: a seed of 0 is accepted.
            if (!seed) {
                result.error = "--seed wants a whole number, not \"" + std::string(value) + "\"";
                return result;
            }
            options.seed = *seed;
            continue;
        }
        if (name == "--shortcuts") {
            auto shortcuts = tarnel::parseGlesShortcuts(value);
            if (!shortcuts) {
                result.error = "--shortcuts wants all, none or names of";
                // The names come from the renderer's own list, so this message follows when a
                // shortcut is added there.
                for (std::string_view known : tarnel::kGlesShortcutNames) result.error += " " + std::string(known);
                result.error += " joined by commas, not \"" + std::string(value) + "\"";
                return result;
            }
            options.shortcuts = *shortcuts;
            continue;
        }
        // What is left here is --window, --resources, --writable, --lang and --script. Failure
        // comes back through the error text alone, hence the test after the call.
        applyCommonOption(name, value, options, result.error);
        if (!result.error.empty()) return result;
    }
    // Checked after the loop because the two options may come in either order.
    if (options.monkey > 0 && !options.script.empty()) result.error = "--monkey plays without a script: give one of them";
    return result;
}

// All or nothing: one bad option in the line and none of it is applied. The line must begin with
// the marker itself, without a space before it.
void applyScriptArgs(const std::string& firstLine, Options& options) {
    constexpr std::string_view kArgs = "# args:";
    if (!std::string_view(firstLine).starts_with(kArgs)) return;
    std::istringstream words(firstLine.substr(kArgs.size()));
    std::vector<std::string> storage;
    for (std::string word; words >> word;) storage.push_back(word);
    // The pointers are taken once storage is full, since a growing vector moves its strings and
    // would leave earlier pointers dangling.
    std::vector<const char*> args;
    for (const std::string& word : storage) args.push_back(word.c_str());
    const OptionsResult parsed = parseOptions(args);
    if (!parsed.error.empty()) {
        tarnel::log("script: the first line's options are not used: %s", parsed.error.c_str());
        return;
    }
    const Options& wanted = parsed.options;
    // The parsed line holds defaults for what it does not name, so given decides, not the value.
    // With "--seed 5" on the command line and "--seed 9 --lang de" in the script, the seed stays 5
    // and the language becomes de.
    auto take = [&](const char* name) { return wanted.given.contains(name) && !options.given.contains(name); };
    if (take("--seed")) options.seed = wanted.seed;
    if (take("--window")) {
        options.windowWidth = wanted.windowWidth;
        options.windowHeight = wanted.windowHeight;
    }
    if (take("--lang")) options.language = wanted.language;
    // A script may come from anyone: it does not choose where files are read or written.
    if (take("--resources"))
        tarnel::log("script: it was made with --resources %s; pass that option to use the same pictures",
                    wanted.resources.c_str());
}

// The defaults and the shortcut names are written out by hand here, so a change to Options,
// kDemoFrames or the shortcut list needs one here too.
std::string usageText() {
    return "usage: belvaro-headless [options]\n"
           "Runs the game with a fixed 1/60 s step and no display.\n"
           "\n"
           "  --window WxH       surface size in pixels (default 1280x720)\n"
           "  --resources DIR    resource folder (default: the build's Resources)\n"
           "  --writable DIR     writable folder (default: a fresh temporary folder, removed at exit)\n"
           "  --lang CODE        device language code the host reports (default en)\n"
           "  --seed N           seed of the engine's random source (default 1)\n"
           "  --script FILE      script to run, - for standard input (default: a 3 s demo); a first line\n"
           "                     \"# args: OPTIONS\" gives --seed, --window and --lang where these are not given\n"
           "  --record FILE      write the run's inputs to FILE as a recording that replays it\n"
           "  --monkey EVENTS    random play of EVENTS taps, drags, strokes, fingers, Back, away and back,\n"
           "                     aimed at what the running screen can be touched on; prints the screens\n"
           "                     reached and the live counts; exit code 3 when the counts grew\n"
           "  --events           print one line per event on standard output\n"
           "  --shortcuts LIST   renderer shortcuts switched on: all (default), none, or some of\n"
           "                     trim,points,opaque,white,backdrop,hidden,depth (they never change a pixel)\n"
           "  --summary          at the end, print the screens reached, the live node, texture, action\n"
           "                     and timer counts, the frames drawn and the peak memory on standard error\n"
           "  --help             this text\n"
           "\n"
           "Script commands, one a line, # starts a comment; X Y are points of the 1024x768\n"
           "layout space, y up:\n"
           "  wait SECONDS | frames N | tap X Y | drag X1 Y1 X2 Y2 [STEPS]\n"
           "  down X Y [FINGER] | move X Y [FINGER] | up X Y [FINGER] | cancel X Y [FINGER]\n"
           "  back | background | foreground | surface\n"
           "  host ScaleMyView ARG | host isAdColonyAdAvailable | host AdColonyVideoShown\n"
           "  shot FILE | quit | recording\n"
           "After \"recording\" (as the player's recordings start) inputs step no frames of their own;\n"
           "frames N steps them, and a last line cut off without a newline is not run.\n"
           "A bad line stops the run with \"line N: message\" and exit code 2.\n";
}

}  // namespace headless
