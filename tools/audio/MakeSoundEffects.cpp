// leapling_sfx SOURCE_FOLDER ASSET_FOLDER: every effect source (.json) becomes a 16-bit mono WAV at 44.1 kHz.

#include "EffectSource.h"
#include "EffectSynth.h"
#include "Levels.h"
#include "SoundWriter.h"
#include "SourceError.h"
#include "SourceFolder.h"

#include <cstdio>

using namespace leapling::audio;

int main(int argc, char** argv) {
    return SourceFolder::Run(argc, argv, ".json", ".wav",
                             [](const std::string& text, const std::string& file, std::string& report) {
        const std::vector<float> samples = EffectSynth::Render(EffectSource::Parse(text, file));
        const Levels rendered = Levels::Measure(samples, 1, EffectSynth::kSampleRate);
        if (rendered.peak > 1.0) {
            char peak[32];
            std::snprintf(peak, sizeof(peak), "%.3f", rendered.peak);
            throw SourceError(file, "gain", std::string("the sound clips (peak ") + peak +
                                                "): lower the gain or the layers' volumes");
        }
        const std::vector<unsigned char> bytes = SoundWriter::EncodeWav(samples, 1, EffectSynth::kSampleRate);
        report = Levels::MeasureEncoded(bytes).Describe(false);
        return bytes;
    });
}
