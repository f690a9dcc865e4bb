/*
 * Hashes text into a seed, derives further seeds from it and steps a 64-bit state, with integer
 * arithmetic that wraps by design.
 */
#include "SeededRandom.h"

namespace leapling::audio {

SeededRandom::SeededRandom(uint64_t seed) : state_(seed) {}

uint64_t SeededRandom::SeedOf(std::string_view text) {
    uint64_t hash = 0xcbf29ce484222325ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

uint64_t SeededRandom::Mix(uint64_t seed, uint64_t salt) {
    SeededRandom random(seed ^ (salt * 0x9e3779b97f4a7c15ull));
    return random.Next();
}

// SplitMix64: every seed, including 0, gives a full-quality sequence.
uint64_t SeededRandom::Next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// The top 53 bits fit a double exactly; scaling by 2^-52 gives [0, 2), and subtracting 1 centres
// it.
double SeededRandom::NextSigned() { return static_cast<double>(Next() >> 11) * 0x1.0p-52 - 1.0; }

}  // namespace leapling::audio
