/*
 * Keeps a set number of threads spinning for as long as the object lives. The constructor starts
 * them and the destructor raises their shared stop flag, then joins each one.
 */
#include "BackgroundLoad.h"

#include <sched.h>

#include <cstdint>

namespace benchsupport {

BackgroundLoad::BackgroundLoad(int threads) {
    for (int i = 0; i < threads; ++i) {
        workers_.emplace_back([this, i] {
            // A data-dependent integer chain: the core stays busy and the optimiser cannot drop it.
            volatile uint64_t sink = 0;
            uint64_t x = 0x9E3779B97F4A7C15ull + static_cast<uint64_t>(i);
            // Relaxed order is enough because the flag publishes no other data; a worker notices
            // it after at most one batch of 4096 steps.
            while (!stop_.load(std::memory_order_relaxed)) {
                for (int k = 0; k < 4096; ++k) x = x * 6364136223846793005ull + 1442695040888963407ull;
                sink = x;
            }
            (void)sink;
        });
    }
}

BackgroundLoad::~BackgroundLoad() {
    stop_ = true;
    for (std::thread& worker : workers_) worker.join();
}

int usableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        // The standard library may answer 0 for unknown, hence the floor of 1.
        const unsigned n = std::thread::hardware_concurrency();
        return n > 0 ? static_cast<int>(n) : 1;
    }
    const int n = CPU_COUNT(&set);
    return n > 0 ? n : 1;
}

}  // namespace benchsupport
