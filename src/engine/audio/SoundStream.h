#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace leapling {

// Reads a WAV, OGG Vorbis or FLAC file block by block into 16-bit samples, so long music plays from its
// file as it goes instead of being decoded whole.
class SoundStream {
public:
    // Throws ContentError naming the file when it cannot be opened, or has no sample rate or more than two
    // channels.
    static std::unique_ptr<SoundStream> Open(const std::filesystem::path& file);
    ~SoundStream();
    SoundStream(const SoundStream&) = delete;
    SoundStream& operator=(const SoundStream&) = delete;

    int Channels() const { return channels_; }
    int SampleRate() const { return sampleRate_; }
    // As the file's header says; a damaged file may end sooner.
    int64_t FrameCount() const { return frameCount_; }
    double Seconds() const { return static_cast<double>(frameCount_) / sampleRate_; }

    // Reads up to `frames` frames of interleaved samples into `out`; returns the frames read, 0 at the end.
    // Throws ContentError when the data cannot be decoded.
    int64_t Read(int16_t* out, int64_t frames);
    // Back to the first frame.
    void Rewind();

private:
    struct Handle;
    SoundStream(std::unique_ptr<Handle> handle, std::string name, int channels, int sampleRate, int64_t frames);

    std::unique_ptr<Handle> handle_;
    std::string name_;
    int channels_;
    int sampleRate_;
    int64_t frameCount_;
};

}  // namespace leapling
