// leapling_sfx SOURCE_FOLDER ASSET_FOLDER: every effect source (.json) becomes a 16-bit mono WAV at 44.1 kHz.

#include "EffectSource.h"
#include "EffectSynth.h"
#include "Levels.h"
#include "SoundWriter.h"
#include "SourceFolder.h"

using namespace leapling::audio;

// Passes SourceFolder::Run a converter that parses and renders one source, then returns its WAV
// bytes and fills in the report.
int main(int argc, char** argv) {
    return SourceFolder::Run(
        argc, argv, ".json", ".wav", [](const std::string& text, const std::string& file, std::string& report) {
            const std::vector<float> samples = EffectSynth::Render(EffectSource::Parse(text, file));
            // Throws before encoding, so a clipped effect yields no bytes.
            Levels::Measure(samples, 1, EffectSynth::kSampleRate)
                .RefuseClipping(file, "gain", "the gain or the layers' volumes");
            std::vector<unsigned char> bytes = SoundWriter::EncodeWav(samples, 1, EffectSynth::kSampleRate);
            // Measured from the encoded bytes, so the figures include the rounding to 16 bits.
            report = Levels::MeasureEncoded(bytes).Describe(false);
            return bytes;
        });
}
