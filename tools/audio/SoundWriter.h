#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace leapling::audio {

// Encodes rendered samples through libsndfile, in memory, so a file is written only once it is complete.
class SoundWriter {
public:
    // 16-bit PCM WAV.
    static std::vector<unsigned char> EncodeWav(const std::vector<float>& interleaved, int channels, int sampleRate);
    // Ogg Vorbis at a quality from 0 (smallest) to 1, with every page carrying `serial` so that the same samples
    // always give the same bytes.
    static std::vector<unsigned char> EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate,
                                                double quality, uint32_t serial);
    // Decodes encoded bytes back to interleaved samples, to measure what the game will actually play.
    static std::vector<float> Decode(const std::vector<unsigned char>& bytes, int& channels, int& sampleRate);

    // Writes the file, creating its folder. Throws std::runtime_error naming it when that fails.
    static void Save(const std::filesystem::path& file, const std::vector<unsigned char>& bytes);
};

}  // namespace leapling::audio
