#pragma once

#include "engine/audio/AudioDevice.h"

#include <filesystem>

namespace leapling {

// Reads WAV, OGG Vorbis and FLAC files into 16-bit samples.
class SoundFile {
public:
    // Throws ContentError naming the file when it cannot be read or decoded, or has more than two channels.
    static DecodedSound Decode(const std::filesystem::path& file);
};

}  // namespace leapling
