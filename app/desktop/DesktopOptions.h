// The desktop player's command line.
//
//   DesktopOptionsResult parsed = parseDesktopOptions({argv + 1, argv + argc}, environmentDefaults());
//   if (!parsed.error.empty()) { /* print it with the usage hint, exit 2 */ }
//   if (parsed.options.help) std::fputs(desktopUsageText(defaults.writable).c_str(), stdout);
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace desktop {

struct DesktopOptions {
    int windowWidth = 1136;
    int windowHeight = 640;
    std::string resources;      // empty: the build's resource folder, then the repository's
    std::string writable;       // settings and the shared picture
    std::string language = "en";
    std::string script;         // empty: played by hand; "-": standard input
    std::string record;         // empty: only the session recording in the data folder
    std::optional<uint64_t> seed;  // empty: a new one each session (recorded)
    bool events = false;
    bool help = false;
};

struct DesktopOptionsResult {
    DesktopOptions options;
    std::string error;          // empty when the command line was good
};

// Accepts "--name value" and "--name=value"; `defaults` holds what the environment chose.
DesktopOptionsResult parseDesktopOptions(std::span<const char* const> args, DesktopOptions defaults);
// `dataFolder` is where settings and the session recordings go without --writable.
std::string desktopUsageText(const std::string& dataFolder);

}  // namespace desktop
