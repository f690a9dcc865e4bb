#pragma once

#include <cstdint>
#include <string_view>

namespace leapling::audio {

// The noise of every generator: a small fast generator whose whole sequence follows from its seed, so a sound
// renders to the same samples on every run. Seeds come from the source text, never from the clock.
class SeededRandom {
public:
    explicit SeededRandom(uint64_t seed);

    // A seed that changes whenever any byte of the text does (64-bit FNV-1a).
    static uint64_t SeedOf(std::string_view text);
    // A second, unrelated seed from a first one and a small number (a layer, a drum).
    static uint64_t Mix(uint64_t seed, uint64_t salt);

    uint64_t Next();
    // Uniform in [-1, 1).
    double NextSigned();

private:
    uint64_t state_;
};

}  // namespace leapling::audio
