#pragma once

#include "engine/audio/AudioDevice.h"

#include <filesystem>

namespace leapling {

// Reads WAV, OGG Vorbis and FLAC files whole into 16-bit samples, and writes WAV files.
class SoundFile {
public:
    // Throws ContentError naming the file when it cannot be read or decoded, or has more than two channels.
    static DecodedSound Decode(const std::filesystem::path& file);
    // Writes 16-bit PCM WAV; throws ContentError naming the file when it cannot.
    static void WriteWav(const std::filesystem::path& file, const DecodedSound& sound);
};

}  // namespace leapling
