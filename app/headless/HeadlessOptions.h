// The headless runner's command line.
//
//   OptionsResult parsed = parseOptions({argv + 1, argv + argc});
//   if (!parsed.error.empty()) { /* print it with the usage hint, exit 2 */ }
//   if (parsed.options.help) { std::fputs(usageText().c_str(), stdout); }
#pragma once

#include <cstdint>
#include <set>
#include <span>
#include <string>

#include "tarnel/render/GlesRendererOptions.h"

namespace headless {

struct Options {
    int windowWidth = 1280;
    int windowHeight = 720;
    std::string resources;     // empty: the build's resource folder
    std::string writable;      // empty: a fresh temporary folder, removed at exit
    std::string language = "en";
    uint64_t seed = 1;
    std::string script;        // empty: the built-in demo; "-": standard input
    bool events = false;
    tarnel::GlesRendererOptions shortcuts;  // the renderer's shortcuts: all on unless --shortcuts says
    bool summary = false;      // screens reached, live counts, frames and peak memory on standard error at the end
    std::string record;        // empty: no recording; else the file the run's inputs are recorded in
    int64_t monkey = 0;        // random play of this many events instead of a script (0: none)
    bool help = false;
    std::set<std::string> given;  // the options the command line named ("--seed", ...)
};

struct OptionsResult {
    Options options;
    std::string error;         // empty when the command line was good
};

// Accepts "--name value" and "--name=value".
OptionsResult parseOptions(std::span<const char* const> args);
// A script's first line "# args: OPTIONS" gives a replay its seed, window and language where the
// command line names none. Log lines say what is not taken (a path a file must not choose).
void applyScriptArgs(const std::string& firstLine, Options& options);
std::string usageText();

}  // namespace headless
