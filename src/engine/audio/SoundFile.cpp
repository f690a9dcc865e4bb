#include "engine/audio/SoundFile.h"

#include "engine/content/ContentError.h"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

namespace leapling {
namespace {

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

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
    // A file cut short: fewer frames than its header promises, a RIFF file shorter than it says, or an Ogg
    // stream without its last page.
    const auto decoded = static_cast<sf_count_t>(sound.samples.size()) / info.channels;
    const int container = info.format & SF_FORMAT_TYPEMASK;
    if ((info.frames > 0 && info.frames != SF_COUNT_MAX && decoded < info.frames) ||
        (container == SF_FORMAT_WAV && !RiffComplete(file)) || (container == SF_FORMAT_OGG && !OggStreamEnds(file))) {
        throw ContentError(name, "", "", "the file ends early: it was cut short or is damaged");
    }
    return sound;
}

}  // namespace leapling
