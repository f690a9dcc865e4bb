#include "engine/audio/SoundFile.h"

#include "engine/audio/SoundStream.h"
#include "engine/content/ContentError.h"

#include <sndfile.h>

#include <array>

namespace leapling {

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
