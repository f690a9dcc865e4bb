#include "engine/audio/SoundFile.h"

#include "engine/audio/SoundStream.h"
#include "engine/content/ContentError.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace leapling {
namespace {

// An Ogg stream ends with a page flagged as its last ("OggS", version, then the header type with bit 2 set);
// a file cut short has lost that page, which the decoder alone does not notice.
bool OggStreamEnds(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    const std::streamoff tail = std::min<std::streamoff>(size, 65536);
    std::string bytes(static_cast<size_t>(tail), '\0');
    in.seekg(size - tail);
    in.read(bytes.data(), tail);
    const size_t page = bytes.rfind("OggS");
    return page != std::string::npos && page + 5 < bytes.size() && (bytes[page + 5] & 0x04) != 0;
}

// A RIFF (WAV) file gives its own length after "RIFF"; the decoder quietly plays what is left of a shorter one.
bool RiffComplete(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    const std::streamoff size = in.tellg();
    unsigned char header[8] = {};
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const uint64_t declared =
        uint64_t{header[4]} | uint64_t{header[5]} << 8 | uint64_t{header[6]} << 16 | uint64_t{header[7]} << 24;
    return declared + 8 <= static_cast<uint64_t>(size);
}

std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

void SoundFile::RequireComplete(const std::filesystem::path& file) {
    const std::string extension = LowerExtension(file);
    if ((extension == ".wav" && !RiffComplete(file)) || (extension == ".ogg" && !OggStreamEnds(file))) {
        throw ContentError(file.generic_string(), "", "", "the file ends early: it was cut short or is damaged");
    }
}

DecodedSound SoundFile::Decode(const std::filesystem::path& file) {
    const std::unique_ptr<SoundStream> stream = SoundStream::Open(file);
    DecodedSound sound;
    sound.channels = stream->Channels();
    sound.sampleRate = stream->SampleRate();
    // Read in blocks rather than trusting the frame count in the header.
    constexpr int64_t kBlockFrames = 4096;
    std::array<int16_t, kBlockFrames * 2> block{};
    while (const int64_t frames = stream->Read(block.data(), kBlockFrames)) {
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + frames * sound.channels);
    }
    // Fewer frames than the header promises is a file cut short too.
    const int64_t promised = stream->FrameCount();
    if (promised > 0 && promised != SF_COUNT_MAX && static_cast<int64_t>(sound.FrameCount()) < promised) {
        throw ContentError(file.generic_string(), "", "", "the file ends early: it was cut short or is damaged");
    }
    RequireComplete(file);
    return sound;
}

void SoundFile::WriteWav(const std::filesystem::path& file, const DecodedSound& sound) {
    SF_INFO info{};
    info.channels = sound.channels;
    info.samplerate = sound.sampleRate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    if (out == nullptr) {
        throw ContentError(file.generic_string(), "", "", std::string("cannot write: ") + sf_strerror(nullptr));
    }
    const sf_count_t frames = sound.FrameCount();
    const sf_count_t written = sf_writef_short(out, sound.samples.data(), frames);
    const bool closed = sf_close(out) == 0;
    if (written != frames || !closed) throw ContentError(file.generic_string(), "", "", "cannot write all samples");
}

}  // namespace leapling
