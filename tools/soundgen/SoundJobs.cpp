/*
 * Turns sound names into MP3 files by running a speech program and an encoder as child processes
 * around the built-in synthesiser. SoundJobs::run sorts the names into those supplied elsewhere,
 * those whose recorded recipe and file still match, and those to make. Worker threads draw from
 * that last list through an atomic index and call makeOne, each with its own scratch folder. The
 * report and the state map are shared, so workers change them under one mutex. The state file is
 * read before the sorting and rewritten after the threads have joined, without the names that
 * failed, so the next run tries those again.
 */
#include "SoundJobs.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "SoundRecipe.h"
#include "Synth.h"
#include "WavFile.h"

extern char** environ;

namespace soundgen {
namespace {

namespace fs = std::filesystem;

constexpr const char* kStateFile = ".soundgen-state";
// Bump when the synthesiser or the voice settings change, so every sound is made again.
constexpr const char* kVersion = "soundgen 1";

// Runs a program without a shell (names hold quotes and apostrophes); its output is dropped.
bool runProgram(const std::vector<std::string>& args) {
    // The pointers borrow the strings in args, which outlive the call, and posix_spawn needs the
    // null entry to find the end of the list.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so the first argument has to be a usable path. It returns
    // an error number directly, with 0 for success.
    const int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (started != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A program killed by a signal counts as failed, as does one that exits with a code other than
    // 0.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A file that does not exist gives an empty map, so on a first run no name counts as unchanged.
std::map<std::string, std::string> readState(const fs::path& file) {
    std::map<std::string, std::string> state;
    std::ifstream in(file);
    std::string line;
    // Lines: RECIPE<tab>NAME
    while (std::getline(in, line)) {
        const size_t tab = line.find('\t');
        if (tab != std::string::npos) state[line.substr(tab + 1)] = line.substr(0, tab);
    }
    return state;
}

// For "VERY NATURAL.mp3" this gives: soundgen 1 voice "very natural". A change to any part of the
// line makes the sound due again.
std::string recipeLine(const std::string& name) { return std::string(kVersion) + " " + describe(recipeFor(name)); }

}  // namespace

// The scratch files have fixed names, so two calls running at once must not share a scratch
// folder.
std::string SoundJobs::makeOne(const std::string& name, const std::string& scratchDir) {
    const SoundRecipe recipe = recipeFor(name);
    const std::string wav = scratchDir + "/sound.wav";
    switch (recipe.kind) {
        case RecipeKind::Voice:
            // A bright, young voice, a little slow, for children.
            if (!runProgram({settings_.espeak, "-v", "en-us+f4", "-p", "70", "-s", "150", "-w", wav, recipe.text}))
                return "espeak-ng failed";
            break;
        case RecipeKind::Music:
            if (!writeWav(wav, synthesiseMusic(kSampleRate), kSampleRate)) return "cannot write " + wav;
            break;
        case RecipeKind::Effect:
            if (!writeWav(wav, synthesiseEffect(recipe, kSampleRate), kSampleRate)) return "cannot write " + wav;
            break;
    }
    const std::string part = scratchDir + "/sound.mp3";
    if (!runProgram({settings_.lame, "--quiet", "-b", "64", wav, part})) return "lame failed";
    std::error_code error;
    // Renaming puts only a finished MP3 under the final name. It works only within one file
    // system, so the work folder must be on the same one as the output folder.
    fs::rename(part, fs::path(settings_.outputDir) / name, error);
    if (error) return "cannot move the file into place: " + error.message();
    return {};
}

JobReport SoundJobs::run(const std::vector<std::string>& names) {
    JobReport report;
    const fs::path out(settings_.outputDir);
    const fs::path work(settings_.workDir.empty() ? settings_.outputDir : settings_.workDir);
    std::error_code error;
    fs::create_directories(out, error);
    fs::create_directories(work, error);
    const std::map<std::string, std::string> previous = readState(work / kStateFile);

    std::vector<std::string> todo;
    std::map<std::string, std::string> state;
    for (const std::string& name : names) {
        if (!settings_.skipDir.empty() && fs::is_regular_file(fs::path(settings_.skipDir) / name, error)) {
            ++report.skippedReal;
            // A file made here earlier would be found before the real one: put the real one there.
            if (previous.contains(name))
                fs::copy_file(fs::path(settings_.skipDir) / name, out / name, fs::copy_options::overwrite_existing, error);
            // The name is left out of the new state, so later runs no longer see it as made here
            // and do not repeat the copy.
            continue;
        }
        const std::string line = recipeLine(name);
        // Recorded before the sound exists; the worker erases the line again if making it fails.
        state[name] = line;
        const auto known = previous.find(name);
        if (known != previous.end() && known->second == line && fs::is_regular_file(out / name, error)) {
            ++report.unchanged;
        } else {
            todo.push_back(name);
        }
    }

    std::atomic<size_t> next{0};
    std::mutex mutex;
    auto worker = [&](int index) {
        const std::string scratchDir = (work / ("scratch-" + std::to_string(index))).string();
        std::error_code ignored;
        fs::create_directories(scratchDir, ignored);
        for (size_t i = next++; i < todo.size(); i = next++) {
            const std::string failure = makeOne(todo[i], scratchDir);
            // The lock is taken only after makeOne returns, so the slow work runs in parallel and
            // just the bookkeeping waits.
            const std::lock_guard lock(mutex);
            if (failure.empty()) {
                ++report.made;
            } else {
                report.failures.push_back(todo[i] + ": " + failure);
                state.erase(todo[i]);
            }
        }
        fs::remove_all(scratchDir, ignored);
    };
    std::vector<std::thread> threads;
    const int count = std::max(1, std::min<int>(settings_.parallel, static_cast<int>(todo.size())));
    for (int t = 0; t < count && !todo.empty(); ++t) threads.emplace_back(worker, t);
    for (std::thread& thread : threads) thread.join();

    // The file is replaced as a whole from this run's names, so names no longer asked for drop out
    // of it.
    std::ofstream stateOut(work / kStateFile, std::ios::trunc);
    for (const auto& [name, line] : state) stateOut << line << '\t' << name << '\n';
    return report;
}

}  // namespace soundgen
