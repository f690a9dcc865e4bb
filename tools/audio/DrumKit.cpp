#include "DrumKit.h"

#include "SeededRandom.h"
#include "StateVariableFilter.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace leapling::audio {
namespace {

struct Recipe {
    double seconds;
    double startHz;      // tone: the pitch at the hit ...
    double endHz;        // ... falling towards this one
    double sweepRate;    // how fast the pitch falls, per second
    double toneDecay;    // per second; 0 = no tone
    double noiseCutoff;  // high-pass of the noise, hertz
    double noiseDecay;   // per second; 0 = no noise
    double noiseLevel;
};

// Kick, snare, closed hat, open hat, tom, crash: in the order of the Cell::Drum bits.
constexpr Recipe kRecipes[] = {
    {0.40, 170, 48, 32, 8, 2000, 300, 0.35}, {0.28, 220, 180, 20, 22, 1500, 17, 0.75},
    {0.07, 0, 0, 0, 0, 7000, 70, 0.5},       {0.45, 0, 0, 0, 0, 7000, 9, 0.45},
    {0.45, 150, 95, 14, 9, 1000, 60, 0.15},  {1.60, 0, 0, 0, 0, 3500, 2.8, 0.5},
};

std::vector<float> Synthesise(const Recipe& recipe, uint64_t seed, int sampleRate) {
    SeededRandom random(seed);
    StateVariableFilter filter;
    filter.Set(recipe.noiseCutoff, 0.2, sampleRate);
    const auto count = static_cast<size_t>(recipe.seconds * sampleRate);
    std::vector<float> samples(count);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / sampleRate;
        double value = 0;
        if (recipe.toneDecay > 0) {
            const double pitch = recipe.endHz + (recipe.startHz - recipe.endHz) * std::exp(-t * recipe.sweepRate);
            phase += pitch / sampleRate;
            value += std::sin(2.0 * std::numbers::pi * phase) * std::exp(-t * recipe.toneDecay);
        }
        const double noise = filter.Process(random.NextSigned()).high;
        if (recipe.noiseDecay > 0) value += noise * recipe.noiseLevel * std::exp(-t * recipe.noiseDecay);
        // A gentle saturation gives the tones their punch; the last few milliseconds fade to silence.
        const double fade = std::min(1.0, static_cast<double>(count - i) / (0.005 * sampleRate));
        samples[i] = static_cast<float>(std::tanh(1.4 * value) / std::tanh(1.4) * fade);
    }
    return samples;
}

}  // namespace

DrumKit::DrumKit(uint64_t seed, int sampleRate) {
    for (size_t i = 0; i < std::size(kRecipes); ++i) {
        pieces_.push_back(Synthesise(kRecipes[i], SeededRandom::Mix(seed, i), sampleRate));
    }
}

size_t DrumKit::Longest() const {
    size_t longest = 0;
    for (const std::vector<float>& piece : pieces_) longest = std::max(longest, piece.size());
    return longest;
}

const std::vector<float>& DrumKit::Piece(Cell::Drum drum) const {
    return pieces_[static_cast<size_t>(std::countr_zero(static_cast<unsigned>(drum)))];
}

}  // namespace leapling::audio
