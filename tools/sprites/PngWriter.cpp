/*
 * Builds a complete PNG in memory and puts byte vectors on disk. EncodePng lays the pixels out as
 * scanlines, compresses them in one go and wraps the result in chunks through PutChunk.
 * WriteIfChanged knows nothing of PNG, so JSON text can go through it as well.
 */
#include "PngWriter.h"

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace leapling::sprites {

namespace {

void PutBig32(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// `start` is taken after the length is written because the length counts only the data, while the
// checksum covers the four kind letters too. The 13 bytes of IHDR thus become 4 + 4 + 13 + 4 = 25.
void PutChunk(std::vector<uint8_t>& out, const char (&kind)[5], const std::vector<uint8_t>& data) {
    PutBig32(out, static_cast<uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), kind, kind + 4);
    out.insert(out.end(), data.begin(), data.end());
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBig32(out, static_cast<uint32_t>(crc));
}

}  // namespace

std::vector<uint8_t> EncodePng(const Picture& picture) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(picture.height) * (picture.width * 4 + 1));
    for (int y = 0; y < picture.height; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < picture.width; ++x) {
            const Rgba c = picture.At(x, y);
            raw.insert(raw.end(), {c.r, c.g, c.b, c.a});
        }
    }
    // Goes in as the room available, which compressBound makes large enough for the worst case,
    // and comes back as the bytes used; hence the resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        throw std::runtime_error("zlib could not compress a picture");
    packed.resize(packedSize);

    std::vector<uint8_t> header;
    PutBig32(header, static_cast<uint32_t>(picture.width));
    PutBig32(header, static_cast<uint32_t>(picture.height));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter set, no interlace

    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

void WriteIfChanged(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    {
        // The inner scope closes this stream before the same file is opened for truncation.
        std::ifstream in(file, std::ios::binary);
        if (in && std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}) == bytes) return;
    }
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
}

}  // namespace leapling::sprites
