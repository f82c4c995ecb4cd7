// belvaro-soundgen: makes every sound the manifest names as an MP3 in the build's resources.
//
//   belvaro-soundgen --manifest Resources/manifest.json --out build/Resources --work build/tools/soundgen
//                    --espeak /usr/bin/espeak-ng --lame /usr/bin/lame [--real Resources] [--jobs 8] [--stamp FILE]
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "SoundJobs.h"
#include "SoundManifest.h"

namespace {

// An empty path counts as not found, which covers an option left off the command line.
bool executable(const std::string& path) { return !path.empty() && access(path.c_str(), X_OK) == 0; }

// An empty path does nothing, so callers need not check whether --stamp was given.
void touch(const std::string& path) {
    if (!path.empty()) std::ofstream(path, std::ios::trunc) << "sounds\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::map<std::string, std::string> args;
    // Arguments are read as name and value pairs. A last name without a value is dropped, and a
    // repeated name keeps its last value.
    for (int i = 1; i + 1 < argc; i += 2) args[argv[i]] = argv[i + 1];
    // Looking up an absent option yields an empty string, so absent and empty are treated alike.
    if (args["--manifest"].empty() || args["--out"].empty()) {
        std::fprintf(stderr, "usage: belvaro-soundgen --manifest FILE --out DIR [--work DIR] [--espeak PATH] "
                             "[--lame PATH] [--real DIR] [--jobs N] [--stamp FILE]\n");
        return 2;
    }

    std::ifstream in(args["--manifest"]);
    // A manifest that can't be opened counts as success: the stamp is written and the exit code is
    // 0.
    if (!in) {
        std::printf("soundgen: no manifest at %s yet; no sounds to make\n", args["--manifest"].c_str());
        touch(args["--stamp"]);
        return 0;
    }
    std::stringstream text;
    text << in.rdbuf();
    const soundgen::SoundList list = soundgen::readSoundNames(text.str());
    // Exits with 0 but leaves the stamp alone, unlike the case above.
    if (!list.error.empty()) {
        std::printf("soundgen: warning: %s: %s; no sounds made\n", args["--manifest"].c_str(), list.error.c_str());
        return 0;
    }

    // Without the speech synthesiser or the encoder the game still runs; its sounds play nothing.
    for (const char* tool : {"--espeak", "--lame"}) {
        if (!executable(args[tool])) {
            // The letter after the two dashes tells the tools apart: 'e' for --espeak, otherwise
            // lame.
            std::printf("soundgen: warning: %s not found (install espeak-ng and lame); no sounds made, the game "
                        "plays none\n", tool[2] == 'e' ? "espeak-ng" : "lame");
            return 0;
        }
    }

    soundgen::JobSettings settings;
    settings.outputDir = args["--out"];
    settings.workDir = args["--work"];
    settings.espeak = args["--espeak"];
    settings.lame = args["--lame"];
    settings.skipDir = args["--real"];
    // hardware_concurrency may return 0 when the count is unknown; that becomes one core.
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The default stops at 8 jobs, while an explicit --jobs may go higher. Text that isn't a
    // number reads as 0 and is raised to 1.
    settings.parallel = args["--jobs"].empty() ? std::min(8, cores) : std::max(1, std::atoi(args["--jobs"].c_str()));

    const soundgen::JobReport report = soundgen::SoundJobs(settings).run(list.names);
    std::printf("soundgen: %zu sounds: %d made, %d unchanged, %d real files kept\n", list.names.size(), report.made,
                report.unchanged, report.skippedReal);
    for (const std::string& failure : report.failures) std::printf("soundgen: warning: %s\n", failure.c_str());
    // Failed sounds only cause warnings and a withheld stamp; the exit code stays 0.
    if (report.failures.empty()) touch(args["--stamp"]);
    return 0;
}
