#include "EffectSynth.h"

#include "SeededRandom.h"
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace leapling::audio {
namespace {

// The oscillator runs this many times faster than the output and is averaged down, which tames the aliasing of
// the hard-edged waves the way the old generators did.
constexpr int kOversample = 8;
constexpr int kSampleRate = EffectSynth::kSampleRate;
constexpr double kInnerRate = kSampleRate * kOversample;
// Noise holds this many random values per period, so its pitch sets its colour.
constexpr int kNoiseValuesPerPeriod = 32;
// Ends fade over this long, so a layer cut short by its minimum frequency does not click.
constexpr double kEndFade = 0.004;

double Envelope(const EffectLayer& layer, double t) {
    if (t < layer.attack) return t / layer.attack;
    t -= layer.attack;
    if (t < layer.sustain) return 1.0 + (1.0 - t / layer.sustain) * 2.0 * layer.punch;
    t -= layer.sustain;
    if (t < layer.decay) return 1.0 - t / layer.decay;
    return 0.0;
}

double Arpeggio(const EffectLayer& layer, double t) {
    double semitones = 0;
    for (const EffectLayer::Step& step : layer.arpeggio) {
        if (step.time > t) break;
        semitones = step.semitones;
    }
    return semitones;
}

class Oscillator {
public:
    Oscillator(const EffectLayer& layer, uint64_t seed) : layer_(layer), random_(seed) { Restart(); }

    void Restart() {
        frequency_ = layer_.frequency;
        slide_ = layer_.slide;
        sinceRepeat_ = 0;
    }

    // Advances one inner sample; false once a falling slide has passed the minimum frequency.
    bool Advance(double t) {
        if (layer_.repeat > 0 && sinceRepeat_ >= layer_.repeat) Restart();
        slide_ += layer_.slideChange / kInnerRate;
        frequency_ = std::min(frequency_ * std::exp2(slide_ / kInnerRate), 20000.0);
        if (layer_.minFrequency > 0 && frequency_ < layer_.minFrequency) return false;
        const double vibrato = layer_.vibratoDepth * std::sin(2.0 * std::numbers::pi * layer_.vibratoRate * t);
        const double pitch = frequency_ * std::exp2((Arpeggio(layer_, sinceRepeat_) + vibrato) / 12.0);
        phase_ += pitch / kInnerRate;
        phase_ -= std::floor(phase_);
        duty_ = std::clamp(layer_.duty + layer_.dutySweep * t, 0.02, 0.98);
        sinceRepeat_ += 1.0 / kInnerRate;
        const int slot = static_cast<int>(phase_ * kNoiseValuesPerPeriod);
        if (slot != noiseSlot_) {
            noiseSlot_ = slot;
            noise_ = random_.NextSigned();
        }
        return true;
    }

    double Value() const {
        switch (layer_.wave) {
            // Less its average, so a narrow pulse has no offset to thump in and out with the envelope.
            case EffectLayer::Wave::Square:
                return (phase_ < duty_ ? 1.0 : -1.0) - (2.0 * duty_ - 1.0);
            case EffectLayer::Wave::Saw:
                return 1.0 - 2.0 * phase_;
            case EffectLayer::Wave::Sine:
                return std::sin(2.0 * std::numbers::pi * phase_);
            case EffectLayer::Wave::Triangle:
                return phase_ < 0.5 ? 4.0 * phase_ - 1.0 : 3.0 - 4.0 * phase_;
            case EffectLayer::Wave::Noise:
                return noise_;
        }
        return 0.0;
    }

private:
    const EffectLayer& layer_;
    SeededRandom random_;
    double frequency_ = 0;
    double slide_ = 0;
    double sinceRepeat_ = 0;
    double phase_ = 0;
    double duty_ = 0.5;
    int noiseSlot_ = -1;
    double noise_ = 0;
};

// Subtracts a delayed copy of the signal whose delay drifts: the comb-filter sweep of the old generators.
class Phaser {
public:
    explicit Phaser(const EffectLayer& layer)
        : layer_(layer), history_(layer.phaserOffset > 0 ? static_cast<size_t>(0.021 * kInnerRate) : 0) {}

    double Process(double input, double t) {
        if (history_.empty()) return input;
        const double offsetMs = std::clamp(layer_.phaserOffset + layer_.phaserSweep * t, 0.01, 20.0);
        const auto delay = static_cast<size_t>(offsetMs / 1000.0 * kInnerRate);
        history_[position_] = input;
        const double delayed = history_[(position_ + history_.size() - delay) % history_.size()];
        position_ = (position_ + 1) % history_.size();
        return input - delayed;
    }

private:
    const EffectLayer& layer_;
    std::vector<double> history_;
    size_t position_ = 0;
};

// One layer, from its own start, unscaled by the effect's gain.
std::vector<float> RenderLayer(const EffectLayer& layer, uint64_t seed) {
    Oscillator oscillator(layer, seed);
    Phaser phaser(layer);
    StateVariableFilter lowPass;
    StateVariableFilter highPass;
    const auto count = static_cast<size_t>(std::ceil(layer.Length() * kSampleRate));
    std::vector<float> samples;
    samples.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        double sum = 0;
        bool sounding = true;
        for (int k = 0; k < kOversample && sounding; ++k) {
            const double t = static_cast<double>(i * kOversample + static_cast<size_t>(k)) / kInnerRate;
            sounding = oscillator.Advance(t);
            double value = oscillator.Value();
            if (layer.lowPassCutoff > 0) {
                lowPass.Set(layer.lowPassCutoff * std::exp2(layer.lowPassSweep * t), layer.lowPassResonance,
                            kInnerRate);
                value = lowPass.Process(value).low;
            }
            if (layer.highPassCutoff > 0) {
                highPass.Set(layer.highPassCutoff * std::exp2(layer.highPassSweep * t), 0.0, kInnerRate);
                value = highPass.Process(value).high;
            }
            sum += phaser.Process(value, t) * Envelope(layer, t);
        }
        if (!sounding) break;
        samples.push_back(static_cast<float>(sum / kOversample * layer.volume));
    }
    const size_t fade = std::min(samples.size(), static_cast<size_t>(kEndFade * kSampleRate));
    for (size_t i = 0; i < fade; ++i) {
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
    }
    return samples;
}

}  // namespace

std::vector<float> EffectSynth::Render(const EffectSource& source) {
    std::vector<float> mix;
    for (size_t index = 0; index < source.layers.size(); ++index) {
        const EffectLayer& layer = source.layers[index];
        const std::vector<float> samples = RenderLayer(layer, SeededRandom::Mix(source.seed, index));
        const auto start = static_cast<size_t>(std::lround(layer.delay * kSampleRate));
        mix.resize(std::max(mix.size(), start + samples.size()), 0.0f);
        for (size_t i = 0; i < samples.size(); ++i) mix[start + i] += samples[i] * static_cast<float>(source.gain);
    }
    return mix;
}

}  // namespace leapling::audio
