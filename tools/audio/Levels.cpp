/*
 * Computes level and loop-seam figures for a sound and turns them into a report line or a clipping
 * error. Measure does the arithmetic on interleaved samples; MeasureEncoded decodes first and
 * passes the result on. Describe and RefuseClipping only read the stored figures, so one of the
 * two has to run before them.
 */
#include "Levels.h"

#include "SoundWriter.h"
#include "SourceError.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace leapling::audio {

// Both channels and sampleRate are divisors here and must be positive.
Levels Levels::Measure(const std::vector<float>& interleaved, int channels, int sampleRate) {
    Levels levels;
    const size_t width = static_cast<size_t>(channels);
    const size_t frames = interleaved.size() / width;
    levels.seconds = static_cast<double>(frames) / sampleRate;
    // An empty sound keeps its zeros; going on would divide by zero and index frame -1.
    if (frames == 0) return levels;
    double squares = 0;
    for (const float sample : interleaved) {
        levels.peak = std::max(levels.peak, std::abs(static_cast<double>(sample)));
        squares += static_cast<double>(sample) * sample;
    }
    levels.rms = std::sqrt(squares / static_cast<double>(interleaved.size()));
    for (size_t channel = 0; channel < width; ++channel) {
        // Steps compare samples of one channel: with two channels, frame 3 of channel 1 is at
        // index 7.
        const auto at = [&](size_t frame) { return static_cast<double>(interleaved[frame * width + channel]); };
        double nearSeam = 0;
        size_t nearCount = 0;
        for (size_t i = 1; i < frames; ++i) {
            const double step = std::abs(at(i) - at(i - 1));
            levels.maxStep = std::max(levels.maxStep, step);
            // With 1000 frames this takes steps 1 to 32 and 968 to 999. Adding to i, rather than
            // subtracting from frames, avoids unsigned wrap-around in short sounds.
            if (i <= kSeamWindow || i + kSeamWindow >= frames) {
                nearSeam += step;
                ++nearCount;
            }
        }
        levels.nearSeamStep =
            std::max(levels.nearSeamStep, nearSeam / static_cast<double>(std::max<size_t>(1, nearCount)));
        levels.seamStep = std::max(levels.seamStep, std::abs(at(0) - at(frames - 1)));
    }
    return levels;
}

Levels Levels::MeasureEncoded(const std::vector<unsigned char>& bytes) {
    int channels = 0;
    int sampleRate = 0;
    const std::vector<float> samples = SoundWriter::Decode(bytes, channels, sampleRate);
    return Measure(samples, channels, sampleRate);
}

void Levels::RefuseClipping(const std::string& file, const std::string& where, const std::string& remedy) const {
    // A peak of exactly 1.0 still passes.
    if (peak <= 1.0) return;
    char text[32];
    std::snprintf(text, sizeof(text), "%.3f", peak);
    throw SourceError(file, where, std::string("clips (peak ") + text + "): lower " + remedy);
}

std::string Levels::Describe(bool looping) const {
    // The logarithm of 0 is minus infinity, so silence is shown as -200; 0.5 gives about -6.0.
    const auto decibels = [](double value) { return value > 0 ? 20.0 * std::log10(value) : -200.0; };
    char text[160];
    std::snprintf(text, sizeof(text), "%.3f s, peak %.3f (%.1f dBFS), RMS %.1f dBFS", seconds, peak, decibels(peak),
                  decibels(rms));
    std::string line = text;
    if (looping) {
        std::snprintf(text, sizeof(text), ", seam step %.4f (next to it %.4f on average; largest step %.4f)", seamStep,
                      nearSeamStep, maxStep);
        line += text;
    }
    return line;
}

}  // namespace leapling::audio
