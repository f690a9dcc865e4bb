#include "engine/audio/SoundFile.h"

#include "engine/content/ContentError.h"

#include <sndfile.h>

#include <array>
#include <memory>

namespace leapling {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

}  // namespace

DecodedSound SoundFile::Decode(const std::filesystem::path& file) {
    const std::string name = file.generic_string();
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndfileCloser> handle(sf_open(file.c_str(), SFM_READ, &info));
    if (!handle) throw ContentError(name, "", "", std::string("cannot decode the sound: ") + sf_strerror(nullptr));
    if (info.channels < 1 || info.channels > 2) {
        throw ContentError(name, "", "",
                           "has " + std::to_string(info.channels) + " channels; sounds must be mono or stereo");
    }
    if (info.samplerate <= 0) throw ContentError(name, "", "", "has no sample rate");

    DecodedSound sound;
    sound.channels = info.channels;
    sound.sampleRate = info.samplerate;
    // Read in blocks rather than trusting the frame count in the header.
    constexpr sf_count_t kBlockFrames = 4096;
    std::array<int16_t, kBlockFrames * 2> block{};
    for (;;) {
        const sf_count_t frames = sf_readf_short(handle.get(), block.data(), kBlockFrames);
        if (frames <= 0) break;
        sound.samples.insert(sound.samples.end(), block.begin(), block.begin() + frames * info.channels);
    }
    if (sf_error(handle.get()) != SF_ERR_NO_ERROR) {
        throw ContentError(name, "", "", std::string("cannot decode the sound: ") + sf_strerror(handle.get()));
    }
    return sound;
}

}  // namespace leapling
