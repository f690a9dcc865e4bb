/*
 * Reads sound files through libsndfile. Open checks the header before a stream exists, and Read
 * and Rewind then move the one position inside the handle, so each independent playback needs its
 * own stream.
 */
#include "engine/audio/SoundStream.h"

#include "engine/content/ContentError.h"

#include <sndfile.h>

namespace leapling {

// Closes the file on every way out, including when Open throws after opening it.
struct SoundStream::Handle {
    SNDFILE* file = nullptr;
    ~Handle() {
        if (file != nullptr) sf_close(file);
    }
};

std::unique_ptr<SoundStream> SoundStream::Open(const std::filesystem::path& file) {
    std::string name = file.generic_string();
    SF_INFO info{};
    auto handle = std::make_unique<Handle>();
    handle->file = sf_open(file.c_str(), SFM_READ, &info);
    if (handle->file == nullptr) {
        // There is no handle after a failed open, so the library's error is asked for with null.
        throw ContentError(name, "", "", std::string("cannot decode the sound: ") + sf_strerror(nullptr));
    }
    if (info.channels < 1 || info.channels > 2) {
        throw ContentError(name, "", "",
                           "has " + std::to_string(info.channels) + " channels; sounds must be mono or stereo");
    }
    if (info.samplerate <= 0) throw ContentError(name, "", "", "has no sample rate");
    return std::unique_ptr<SoundStream>(
        new SoundStream(std::move(handle), std::move(name), info.channels, info.samplerate, info.frames));
}

SoundStream::SoundStream(std::unique_ptr<Handle> handle, std::string name, int channels, int sampleRate, int64_t frames)
    : handle_(std::move(handle)),
      name_(std::move(name)),
      channels_(channels),
      sampleRate_(sampleRate),
      frameCount_(frames) {}

SoundStream::~SoundStream() = default;

// `out` needs room for `frames` times the channel count. Reading fewer frames is not an error by
// itself; the library's error state decides that.
int64_t SoundStream::Read(int16_t* out, int64_t frames) {
    const sf_count_t read = sf_readf_short(handle_->file, out, frames);
    if (sf_error(handle_->file) != SF_ERR_NO_ERROR) {
        throw ContentError(name_, "", "", std::string("cannot decode the sound: ") + sf_strerror(handle_->file));
    }
    return read > 0 ? read : 0;
}

void SoundStream::Rewind() { sf_seek(handle_->file, 0, SEEK_SET); }

}  // namespace leapling
