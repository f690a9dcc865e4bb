#pragma once

#include "EffectSource.h"

#include <vector>

namespace leapling::audio {

// Renders a sound effect to mono samples in [-1, 1] (before the caller checks for clipping).
class EffectSynth {
public:
    static constexpr int kSampleRate = 44100;

    static std::vector<float> Render(const EffectSource& source);
};

}  // namespace leapling::audio
