// Makes the MP3 files: each sound is rendered to WAV (speech by espeak-ng, effects and music by
// the synthesiser), encoded by LAME, and renamed into place, several at once.
//
// A sound whose recipe is unchanged since the last run and whose file is there is skipped;
// the recipes are remembered in a state file in the work folder, not among the resources.
//
//   SoundJobs jobs({.outputDir = "build/Resources", .workDir = "build/tools/soundgen",
//                   .espeak = "/usr/bin/espeak-ng", .lame = "/usr/bin/lame"});
//   JobReport report = jobs.run(names);
#pragma once

#include <string>
#include <vector>

namespace soundgen {

struct JobSettings {
    std::string outputDir;
    std::string workDir;      // the state file and scratch files
    std::string espeak;       // program paths
    std::string lame;
    std::string skipDir;      // names present here are real files and are not generated (may be empty)
    int parallel = 4;
};

struct JobReport {
    int made = 0;
    int unchanged = 0;
    int skippedReal = 0;      // a real file of that name exists
    std::vector<std::string> failures;  // one line each
};

class SoundJobs {
public:
    explicit SoundJobs(JobSettings settings) : settings_(std::move(settings)) {}
    JobReport run(const std::vector<std::string>& names);

private:
    // Empty on success, else why it failed.
    std::string makeOne(const std::string& name, const std::string& scratchDir);

    JobSettings settings_;
};

}  // namespace soundgen
