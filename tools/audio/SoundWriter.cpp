/*
 * Converts interleaved float samples to WAV or Ogg Vorbis bytes and back, with libsndfile working
 * on a memory buffer. Both encoders share one routine that opens the buffer through callbacks,
 * writes 16-bit samples in blocks and closes the handle before giving the bytes up. The Ogg path
 * then overwrites the stream serial in the result, and decoding uses the same callbacks for
 * reading. Saving is a separate step on bytes already made, so an encoding failure throws before a
 * target file is opened.
 */
#include "SoundWriter.h"

#include "OggPages.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

namespace leapling::audio {
namespace {

// A growable byte buffer that libsndfile reads and writes as if it were a file.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    // Shared by seeking, reading and writing. It may stand past the end of the bytes after a seek:
    // a read there gives nothing, a write fills the space between with zeros.
    sf_count_t position = 0;

    static MemoryFile& Of(void* data) { return *static_cast<MemoryFile*>(data); }

    // The callbacks are plain C function pointers, so the lambdas capture nothing and find their
    // buffer through the data pointer given to sf_open_virtual.
    static SF_VIRTUAL_IO Io() {
        SF_VIRTUAL_IO io{};
        io.get_filelen = [](void* data) { return static_cast<sf_count_t>(Of(data).bytes.size()); };
        io.seek = [](sf_count_t offset, int whence, void* data) {
            MemoryFile& file = Of(data);
            const sf_count_t base = whence == SEEK_SET ? 0
                : whence == SEEK_CUR                   ? file.position
                                                       : static_cast<sf_count_t>(file.bytes.size());
            file.position = std::max<sf_count_t>(0, base + offset);
            return file.position;
        };
        io.read = [](void* to, sf_count_t count, void* data) {
            MemoryFile& file = Of(data);
            const sf_count_t size = static_cast<sf_count_t>(file.bytes.size());
            // Gives a short count near the end: with 100 bytes and the position at 90, a request
            // for 4096 gets 10. A position past the end makes the difference negative, which the
            // clamp turns into 0.
            const sf_count_t n = std::clamp<sf_count_t>(size - file.position, 0, count);
            if (n > 0) std::memcpy(to, file.bytes.data() + file.position, static_cast<size_t>(n));
            file.position += n;
            return n;
        };
        io.write = [](const void* from, sf_count_t count, void* data) {
            MemoryFile& file = Of(data);
            const auto end = static_cast<size_t>(file.position + count);
            // Only grows. A write after seeking back, as when a header is updated with the final
            // sizes, replaces bytes in place and keeps those behind it.
            if (end > file.bytes.size()) file.bytes.resize(end);
            std::memcpy(file.bytes.data() + file.position, from, static_cast<size_t>(count));
            file.position += count;
            return count;
        };
        io.tell = [](void* data) { return Of(data).position; };
        return io;
    }
};

struct SndfileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using Handle = std::unique_ptr<SNDFILE, SndfileCloser>;

// Needs at least one channel, since the sample count is divided by it; samples left over after the
// last whole frame are not written. A null quality leaves the encoder's setting alone.
std::vector<unsigned char> Encode(const std::vector<float>& interleaved, int channels, int sampleRate, int format,
                                  const double* quality) {
    MemoryFile file;
    SF_VIRTUAL_IO io = MemoryFile::Io();
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = sampleRate;
    info.format = format;
    {
        // The inner scope closes the handle before the bytes are returned, because closing is what
        // flushes the encoder's last data and completes the header. The buffer and callbacks are
        // declared outside it as they must outlive the handle.
        Handle handle(sf_open_virtual(&io, SFM_WRITE, &info, &file));
        if (!handle) throw std::runtime_error(std::string("libsndfile cannot encode: ") + sf_strerror(nullptr));
        // Has to come before the first write, when the Vorbis encoder is set up.
        if (quality) {
            double value = *quality;
            sf_command(handle.get(), SFC_SET_VBR_ENCODING_QUALITY, &value, sizeof(value));
        }
        // Rounded here rather than by libsndfile so that the conversion is plain and the same everywhere.
        std::vector<short> pcm(interleaved.size());
        std::transform(interleaved.begin(), interleaved.end(), pcm.begin(), [](float sample) {
            // Clamping first keeps loud samples from overflowing a short: 1.2 becomes 32767. 0.5
            // gives 16383.5, which rounds away from zero to 16384, and -1 gives -32767, so the
            // scale is symmetric.
            return static_cast<short>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        });
        // In blocks: libvorbis overflows the stack when handed a whole minute of music at once.
        const auto frames = static_cast<sf_count_t>(pcm.size() / static_cast<size_t>(channels));
        constexpr sf_count_t kBlockFrames = 4096;
        for (sf_count_t done = 0; done < frames; done += kBlockFrames) {
            // The last block is the remainder: 10000 frames go out as 4096, 4096 and 1808.
            const sf_count_t count = std::min(kBlockFrames, frames - done);
            if (sf_writef_short(handle.get(), pcm.data() + done * channels, count) != count) {
                throw std::runtime_error(std::string("libsndfile cannot encode: ") + sf_strerror(handle.get()));
            }
        }
    }
    // A member is not moved implicitly on return, so without the move the whole encoding would be
    // copied.
    return std::move(file.bytes);
}

}  // namespace

std::vector<unsigned char> SoundWriter::EncodeWav(const std::vector<float>& interleaved, int channels, int sampleRate) {
    return Encode(interleaved, channels, sampleRate, SF_FORMAT_WAV | SF_FORMAT_PCM_16, nullptr);
}

std::vector<unsigned char> SoundWriter::EncodeOgg(const std::vector<float>& interleaved, int channels, int sampleRate,
                                                  double quality, uint32_t serial) {
    std::vector<unsigned char> bytes =
        Encode(interleaved, channels, sampleRate, SF_FORMAT_OGG | SF_FORMAT_VORBIS, &quality);
    OggPages::SetSerial(bytes, serial);
    return bytes;
}

std::vector<float> SoundWriter::Decode(const std::vector<unsigned char>& bytes, int& channels, int& sampleRate) {
    MemoryFile file{bytes, 0};
    SF_VIRTUAL_IO io = MemoryFile::Io();
    // Stays zeroed for reading, as libsndfile asks; it fills in the format it finds.
    SF_INFO info{};
    Handle handle(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!handle) throw std::runtime_error(std::string("libsndfile cannot decode: ") + sf_strerror(nullptr));
    channels = info.channels;
    sampleRate = info.samplerate;
    std::vector<float> samples;
    // Sized in samples while the reads count frames, so stereo needs 8192 floats for 4096 frames.
    std::vector<float> block(4096 * static_cast<size_t>(channels));
    for (;;) {
        const sf_count_t frames = sf_readf_float(handle.get(), block.data(), 4096);
        if (frames <= 0) break;
        samples.insert(samples.end(), block.begin(), block.begin() + frames * channels);
    }
    return samples;
}

void SoundWriter::Save(const std::filesystem::path& file, const std::vector<unsigned char>& bytes) {
    // Ignored on purpose: if the folder is really missing, opening the file fails and is reported
    // below. A bare file name has an empty parent path and can still be written.
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file.generic_string() + ": cannot write the file");
}

}  // namespace leapling::audio
