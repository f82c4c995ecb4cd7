// Counts the objects of one kind alive in the process, for leak checks over long runs: a class
// holds one as a member, and live() is how many such objects exist now.
//
//   class Node { ... [[no_unique_address]] LiveCounter<Node> live_; };
//   size_t nodes = LiveCounter<Node>::live();
#pragma once

#include <atomic>
#include <cstddef>

namespace tarnel {

template <typename Kind>
class LiveCounter {
public:
    LiveCounter() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    LiveCounter(const LiveCounter&) noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
    LiveCounter& operator=(const LiveCounter&) noexcept = default;
    ~LiveCounter() { count_.fetch_sub(1, std::memory_order_relaxed); }

    static size_t live() { return count_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<size_t> count_{0};
};

}  // namespace tarnel
