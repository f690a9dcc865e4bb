#pragma once

#include "SpriteSource.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace leapling::sprites {

// An 8-bit RGBA PNG of the picture: no filters, zlib at level 9, and no time or text chunks, so the same
// picture always gives the same bytes.
std::vector<uint8_t> EncodePng(const Picture& picture);

// Writes the bytes unless the file already holds exactly them (its date then stays as it was). Throws
// std::runtime_error naming a file that cannot be written.
void WriteIfChanged(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

}  // namespace leapling::sprites
