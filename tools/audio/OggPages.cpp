/*
 * Walks a buffer of Ogg pages front to back, writes a new serial into each header and recomputes
 * that page's checksum. Each page's length comes from its own segment table, which also locates
 * the next page, so one malformed page ends the walk with an exception.
 */
#include "OggPages.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <string>

namespace leapling::audio {
namespace {

// Page header layout: "OggS", version, flags, granule position (8), serial (4), page number (4), checksum (4),
// segment count, then the segment sizes.
constexpr size_t kSerialAt = 14;
constexpr size_t kChecksumAt = 22;
constexpr size_t kSegmentCountAt = 26;
constexpr size_t kHeaderSize = 27;

void PutLittle32(unsigned char* at, uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

std::array<uint32_t, 256> MakeTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t value = i << 24;
        for (int bit = 0; bit < 8; ++bit) value = (value & 0x80000000u) ? (value << 1) ^ 0x04c11db7u : value << 1;
        table[i] = value;
    }
    return table;
}

}  // namespace

// Takes bytes most significant bit first through a table built on the first call.
uint32_t OggPages::Checksum(const unsigned char* data, size_t size) {
    static const std::array<uint32_t, 256> table = MakeTable();
    uint32_t crc = 0;
    for (size_t i = 0; i < size; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xff];
    return crc;
}

void OggPages::SetSerial(std::vector<unsigned char>& bytes, uint32_t serial) {
    size_t at = 0;
    while (at < bytes.size()) {
        const auto fail = [at](const std::string& problem) {
            throw std::runtime_error("Ogg page at byte " + std::to_string(at) + ": " + problem);
        };
        if (bytes.size() - at < kHeaderSize || std::memcmp(&bytes[at], "OggS", 4) != 0) fail("no page header");
        const size_t segments = bytes[at + kSegmentCountAt];
        if (bytes.size() - at < kHeaderSize + segments) fail("cut short in its segment table");
        size_t size = kHeaderSize + segments;
        // Segment sizes of 255, 255 and 10 give 27 + 3 + 520 = 550 bytes for the page.
        for (size_t i = 0; i < segments; ++i) size += bytes[at + kHeaderSize + i];
        if (bytes.size() - at < size) fail("cut short in its data");
        PutLittle32(&bytes[at + kSerialAt], serial);
        // The checksum covers the whole page with its own field as zero, so the field is cleared
        // first, after the serial is in place.
        PutLittle32(&bytes[at + kChecksumAt], 0);
        PutLittle32(&bytes[at + kChecksumAt], Checksum(&bytes[at], size));
        at += size;
    }
}

}  // namespace leapling::audio
