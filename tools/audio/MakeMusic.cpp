// leapling_music SOURCE_FOLDER ASSET_FOLDER: every score (.score) becomes an Ogg Vorbis file.

#include "Levels.h"
#include "Score.h"
#include "ScoreRenderer.h"
#include "SoundWriter.h"
#include "SourceFolder.h"

#include <cmath>
#include <stdexcept>

using namespace leapling::audio;

namespace {

// Vorbis quality, 0 (smallest) to 1: the lowest, about 45 kbit/s for mono at 44.1 kHz, which keeps a minute of
// music near 340 kB.
constexpr double kQuality = 0.0;

}  // namespace

int main(int argc, char** argv) {
    return SourceFolder::Run(
        argc, argv, ".score", ".ogg", [](const std::string& text, const std::string& file, std::string& report) {
            const Score score = Score::Parse(text, file);
            const std::vector<float> samples = ScoreRenderer::Render(score);
            const std::string remedy = "the \"volume\" or the instruments' volumes";
            Levels::Measure(samples, ScoreRenderer::kChannels, ScoreRenderer::kSampleRate)
                .RefuseClipping(file, "the mix", remedy);
            std::vector<unsigned char> bytes =
                SoundWriter::EncodeOgg(samples, ScoreRenderer::kChannels, ScoreRenderer::kSampleRate, kQuality,
                                       static_cast<uint32_t>(score.seed));
            // Vorbis overshoots a little, so the decoded file is checked too.
            const Levels written = Levels::MeasureEncoded(bytes);
            written.RefuseClipping(file, "the encoded mix", remedy);
            const size_t frames = samples.size() / ScoreRenderer::kChannels;
            const double expected = static_cast<double>(frames) / ScoreRenderer::kSampleRate;
            if (std::abs(written.seconds - expected) > 0.5 / ScoreRenderer::kSampleRate) {
                throw std::runtime_error(file + ": the encoded file is " + std::to_string(written.seconds) +
                                         " s long instead of " + std::to_string(expected) + " s");
            }
            report = written.Describe(score.loops);
            return bytes;
        });
}
