// belvaro: the game in a desktop window, played with the mouse or a touch screen.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <span>

#include "AppDelegate.h"
#include "app/desktop/DesktopEnvironment.h"
#include "app/desktop/DesktopLoop.h"
#include "app/desktop/DesktopOptions.h"
#include "app/desktop/DesktopWindow.h"
#include "app/desktop/PlayerHost.h"
#include "app/desktop/ScriptPlayer.h"
#include "app/headless/SessionRecorder.h"
#include "tarnel/base/Log.h"
#include "tarnel/base/Random.h"
#include "tarnel/base/Trace.h"
#include "tarnel/core/Director.h"
#include "tarnel/platform/FileUtils.h"
#include "tarnel/platform/UserDefault.h"
#include "tarnel/platform/sdl/SdlAudio.h"

#ifndef BELVARO_DESKTOP_RESOURCES
// The build can set this folder and the one below; the fallbacks are relative paths.
#define BELVARO_DESKTOP_RESOURCES "Resources"
#endif
#ifndef BELVARO_SOURCE_RESOURCES
#define BELVARO_SOURCE_RESOURCES "Resources"
#endif

namespace {

// Gathered before the command line is parsed, so that options can replace these values. An unset
// variable reaches the helpers as a null pointer.
desktop::DesktopOptions environmentDefaults() {
    desktop::DesktopOptions defaults;
    defaults.language = desktop::languageFromLocale(std::getenv("LANG"));
    defaults.writable = desktop::userDataFolder(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
    return defaults;
}

// The folder settings, the shared picture and the session recordings go to.
std::string setUpFiles(const desktop::DesktopOptions& options) {
    auto& files = tarnel::FileUtils::instance();
    // A folder given in the options replaces the built-in list; it is not added to it.
    files.setSearchPaths(options.resources.empty()
                             ? desktop::resourceFolders(BELVARO_DESKTOP_RESOURCES, BELVARO_SOURCE_RESOURCES)
                             : std::vector<std::string>{options.resources});
    std::string writable = options.writable;
    if (!desktop::ensureFolder(writable)) {
        // Null for both variables asks for a folder that does not depend on the environment.
        writable = desktop::userDataFolder(nullptr, nullptr);
        tarnel::log("desktop: settings go to %s instead", writable.c_str());
        desktop::ensureFolder(writable);
    }
    files.setWritablePath(writable);
    // Settings are read from the folder just set.
    tarnel::UserDefault::instance().reset();
    // The folder really in use, which differs from options.writable after a fallback, so callers
    // must take this one.
    return writable;
}

// Records the session into the data folder (and --record FILE); what a replay needs goes first.
void startRecording(headless::SessionRecorder& recorder, const desktop::DesktopOptions& options,
                    const std::string& dataFolder, uint64_t seed, tarnel::Size surface) {
    recorder.addFile(headless::sessionFileIn(dataFolder));
    if (!options.record.empty()) recorder.addFile(options.record);
    // Written from the seed and surface in use, not from the options as typed, for example "--seed
    // 7 --window 1280x720 --lang fr". The cast cuts the size to whole pixels.
    std::string args = "--seed " + std::to_string(seed) + " --window " +
                       std::to_string(static_cast<int>(surface.width)) + "x" +
                       std::to_string(static_cast<int>(surface.height)) + " --lang " + options.language;
    if (!options.resources.empty()) args += " --resources " + options.resources;
    recorder.start(args);
}

}  // namespace

int main(int argc, char** argv) {
    const desktop::DesktopOptionsResult parsed =
        desktop::parseDesktopOptions(std::span<const char* const>(argv + 1, argc - 1), environmentDefaults());
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "belvaro: %s (see --help)\n", parsed.error.c_str());
        // Exit code 2 means bad arguments or an unreadable script, 1 means no window or a game
        // that did not start; otherwise the loop's own result is returned.
        return 2;
    }
    const desktop::DesktopOptions& options = parsed.options;
    if (options.help) {
        std::fputs(desktop::desktopUsageText(options.writable).c_str(), stdout);
        return 0;
    }

    // Declared before the player, and outside the branches, because the player reads from this
    // stream bit by bit during the game: the stream has to outlive it.
    std::ifstream scriptFile;
    std::unique_ptr<desktop::ScriptPlayer> script;
    if (options.script == "-") {
        script = std::make_unique<desktop::ScriptPlayer>(std::cin);
    } else if (!options.script.empty()) {
        scriptFile.open(options.script);
        // Tested before folders, host and window are set up, so a wrong path can return without
        // any cleanup.
        if (!scriptFile) {
            std::fprintf(stderr, "belvaro: cannot read the script %s\n", options.script.c_str());
            return 2;
        }
        script = std::make_unique<desktop::ScriptPlayer>(scriptFile);
    }

    const std::string dataFolder = setUpFiles(options);
    // Whether given or drawn at random, the seed is set before the game starts and also goes into
    // the recording, so a replay can draw the same numbers.
    const uint64_t seed = options.seed ? *options.seed : std::random_device{}();
    tarnel::Random::instance().seed(seed);
    // This object lives on main's stack while the engine holds a pointer to it, so each return
    // from here on must first call setHost(nullptr).
    desktop::PlayerHost host(options.language);
    tarnel::setHost(&host);
    if (options.events) {
        // The sink asks the director for the event time, so it is removed below before the
        // director is reset.
        tarnel::setTraceSink([](const std::string& line) {
            std::printf("%.3f %s\n", tarnel::Director::instance().getEventTime(), line.c_str());
            std::fflush(stdout);
        });
    }

    auto window = desktop::DesktopWindow::open(options.windowWidth, options.windowHeight);
    if (!window) {
        std::fprintf(stderr, "belvaro: no window could be opened; belvaro-headless runs without a display\n");
        tarnel::setHost(nullptr);
        SDL_Quit();
        return 1;
    }
    // Stays 1 unless the loop runs and gives its own code.
    int exitCode = 1;
    {
        // The block makes the loop, the delegate, the recorder and the sound end, in that order,
        // while the window and SDL still exist.
        tarnel::SdlAudio sound;
        tarnel::setAudio(&sound);

        // As the native init's first surface: the view first, then the delegate, then run.
        tarnel::Size drawable = window->drawablePixels();
        // If the window reports no pixels, the requested size stands in, for the director and the
        // recording alike.
        if (drawable.isEmpty()) drawable = {static_cast<float>(options.windowWidth), static_cast<float>(options.windowHeight)};
        tarnel::Director::instance().setFrameSize(drawable);
        headless::SessionRecorder recorder;
        // Started before the delegate exists, so the replay arguments are handed over ahead of any
        // input.
        startRecording(recorder, options, dataFolder, seed, drawable);
        AppDelegate app;
        if (app.run() == 0) {
            // The script pointer is null when no script was given.
            desktop::DesktopLoop loop(*window, app, script.get(), &recorder);
            exitCode = loop.run();
        } else {
            tarnel::log("desktop: the game did not start");
        }
        // Also reached when the game did not start. It must come before the director's reset,
        // since the frame count is read from it.
        recorder.finish(tarnel::Director::instance().getTotalFrames());
        // The scenes go while the renderer and the sound still exist.
        tarnel::setTraceSink({});
        tarnel::Director::reset();
        tarnel::setAudio(nullptr);
    }
    // Left to itself, the window would be destroyed at the end of main, after SDL_Quit had already
    // shut SDL down.
    window.reset();
    tarnel::setHost(nullptr);
    tarnel::UserDefault::instance().reset();
    SDL_Quit();
    return exitCode;
}
