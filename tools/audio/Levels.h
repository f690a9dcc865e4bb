#pragma once

#include <string>
#include <vector>

namespace leapling::audio {

// Listen-free figures of a decoded sound, printed by the tools for every file they write.
struct Levels {
    double seconds = 0;
    double peak = 0;  // largest absolute sample, 1 = full scale
    double rms = 0;
    // How far the last frame is from the first, the jump a looping file makes at its seam, beside the average
    // jump between neighbouring frames just before and after the seam (within kSeamWindow frames) and the
    // largest jump anywhere inside the file (largest over the channels). A clean seam jumps no more than
    // its neighbours.
    static constexpr size_t kSeamWindow = 32;
    double seamStep = 0;
    double nearSeamStep = 0;
    double maxStep = 0;

    static Levels Measure(const std::vector<float>& interleaved, int channels, int sampleRate);
    // Of an encoded file, decoded the way the game decodes it.
    static Levels MeasureEncoded(const std::vector<unsigned char>& bytes);
    std::string Describe(bool looping) const;
    // Throws SourceError naming the file, where to look and what to lower when the peak passes full scale.
    void RefuseClipping(const std::string& file, const std::string& where, const std::string& remedy) const;
};

}  // namespace leapling::audio
