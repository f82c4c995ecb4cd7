// A loaded machine on demand: one busy thread per core this process may run on, spinning on
// integer work until it goes, so a benchmark shows what a frame costs while other work runs.
//
//   const bool loaded = benchsupport::takeFlag(argc, argv, "--load");   // BenchArgs.h
//   benchsupport::BackgroundLoad load(loaded ? benchsupport::usableCores() : 0);
#pragma once

#include <atomic>
#include <thread>
#include <vector>

namespace benchsupport {

class BackgroundLoad {
public:
    explicit BackgroundLoad(int threads);
    ~BackgroundLoad();

    BackgroundLoad(const BackgroundLoad&) = delete;
    BackgroundLoad& operator=(const BackgroundLoad&) = delete;

    int threads() const { return static_cast<int>(workers_.size()); }

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> workers_;
};

// The cores in this process's affinity mask (what taskset allows), at least 1.
int usableCores();

}  // namespace benchsupport
