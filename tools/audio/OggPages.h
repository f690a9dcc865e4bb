#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace leapling::audio {

// Edits an Ogg file in memory. libsndfile gives every Ogg stream it writes a random serial number, so the same
// sound would never encode to the same bytes twice; this puts a chosen serial into every page instead.
class OggPages {
public:
    // Rewrites the serial number of every page and its checksum. Throws std::runtime_error when the bytes are
    // not a run of well-formed Ogg pages.
    static void SetSerial(std::vector<unsigned char>& bytes, uint32_t serial);

private:
    // The Ogg page checksum (CRC-32, polynomial 0x04c11db7, no reflection, starting at 0).
    static uint32_t Checksum(const unsigned char* data, size_t size);
};

}  // namespace leapling::audio
