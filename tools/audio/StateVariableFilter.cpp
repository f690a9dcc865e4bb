#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace leapling::audio {

void StateVariableFilter::Set(double cutoffHz, double resonance, double sampleRate) {
    // The simple form stays stable only well below the sample rate: the callers run it oversampled or low.
    const double cutoff = std::clamp(cutoffHz, 10.0, sampleRate / 6.0);
    frequency_ = 2.0 * std::sin(std::numbers::pi * cutoff / sampleRate);
    damping_ = std::max(0.05, std::numbers::sqrt2 * (1.0 - std::clamp(resonance, 0.0, 1.0)));
}

StateVariableFilter::Output StateVariableFilter::Process(double input) {
    low_ += frequency_ * band_;
    const double high = input - low_ - damping_ * band_;
    band_ += frequency_ * high;
    return {low_, band_, high};
}

}  // namespace leapling::audio
