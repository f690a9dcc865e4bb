#pragma once

#include <cstdint>
#include <random>

namespace leapling {

// The engine's one random generator. A fixed seed repeats a run exactly (Mersenne Twister is specified by the
// standard, so the sequence is the same on every platform).
class Random {
public:
    explicit Random(uint32_t seed = 0) : generator_(seed) {}
    void Seed(uint32_t seed) { generator_.seed(seed); }
    // Uniform in the closed range [min, max]; both ends can come out.
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    int RangeInt(int min, int maxExclusive);

private:
    std::mt19937 generator_;
};

}  // namespace leapling
