#pragma once

#include "engine/audio/AudioDevice.h"

#include <filesystem>

namespace leapling {

// Reads WAV, OGG Vorbis and FLAC files whole into 16-bit samples, and writes WAV files.
class SoundFile {
public:
    // Throws ContentError naming the file when it cannot be read or decoded, or has more than two channels.
    // A file cut short (an Ogg stream without its last page, a WAV shorter than its header says) also throws.
    static DecodedSound Decode(const std::filesystem::path& file);
    // Throws ContentError naming the file when its container shows it was cut short; reads only its ends, so
    // streamed music is checked at load without decoding it.
    static void RequireComplete(const std::filesystem::path& file);
    // Writes 16-bit PCM WAV; throws ContentError naming the file when it cannot.
    static void WriteWav(const std::filesystem::path& file, const DecodedSound& sound);
};

}  // namespace leapling
