/*
 * Produces pseudo-random numbers from one 64-bit state that every draw advances, so a seed fixes
 * the sequence that follows.
 */
#include "tarnel/base/Random.h"

namespace tarnel {

Random& Random::instance() {
    static Random random;
    return random;
}

void Random::seed(uint64_t value) { state_ = value * 0x9E3779B97F4A7C15ULL + 0x632BE59BD9B4E019ULL; }

// PCG32 (XSH RR): small state, good statistics, same sequence on every platform.
uint32_t Random::next() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

// 24 bits fit a float exactly, so the largest result is 16777215 / 16777216 and never rounds up to
// 1.
float Random::nextFloat() { return static_cast<float>(next() >> 8) * (1.0f / 16777216.0f); }

float Random::nextMinus1To1() { return nextFloat() * 2.0f - 1.0f; }

}  // namespace tarnel
