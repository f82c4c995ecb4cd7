// belvaro-headless: the application with a fixed 1/60 s step and no display, driven by a script.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <span>

#include "app/headless/AppBinding.h"
#include "app/headless/HeadlessOptions.h"
#include "app/headless/HeadlessRunner.h"

// Exits with 2 for bad options or an unreadable script, both before a runner exists, and with 0
// for help; otherwise the exit code is whatever run returns. A parse error is handled before the
// help flag.
int main(int argc, char** argv) {
    const headless::OptionsResult parsed = headless::parseOptions(std::span<const char* const>(argv + 1, argc - 1));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "belvaro-headless: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    const headless::Options& options = parsed.options;
    if (options.help) {
        std::fputs(headless::usageText().c_str(), stdout);
        return 0;
    }

    // Declared out here because script may point at it and must stay valid through run. With no
    // script option the pointer stays null and run gets that.
    std::ifstream file;
    std::istream* script = nullptr;
    if (options.script == "-") {
        script = &std::cin;
    } else if (!options.script.empty()) {
        file.open(options.script);
        if (!file) {
            std::fprintf(stderr, "belvaro-headless: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        script = &file;
    }

    headless::HeadlessRunner runner(options, headless::appBinding());
    return runner.run(script);
}
