// The engine's one random source: uniform 32-bit numbers, seedable for tests.
//
//   tarnel::Random::instance().seed(7);
//   uint32_t pick = tarnel::Random::instance().next() % 4;
//   float f = tarnel::Random::instance().nextFloat();   // in [0, 1)
#pragma once

#include <cstdint>

namespace tarnel {

class Random {
public:
    static Random& instance();

    void seed(uint64_t value);
    uint32_t next();
    // Uniform in [0, 1).
    float nextFloat();
    // Uniform in [-1, 1), the spread that particle variances use.
    float nextMinus1To1();

private:
    uint64_t state_ = 0x853c49e6748fea9bULL;
};

}  // namespace tarnel
