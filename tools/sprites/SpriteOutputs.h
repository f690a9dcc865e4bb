#pragma once

#include "SpriteSource.h"

#include <filesystem>
#include <string>
#include <vector>

namespace leapling::sprites {

// Every *.txt source below `folder`, sorted by name, each read after the sources its `from` lines name.
// Throws std::runtime_error naming the file and line at fault, or a `from` loop.
std::vector<SpriteSource> LoadSourceFolder(const std::filesystem::path& folder, const Palette& palette);

// The frame list the engine reads beside the PNG: {"frames": [{"name", "x", "y", "w", "h", "pivot"}, ...]}.
std::string FrameListJson(const SpriteSource& source);

// A Tiled JSON tileset (.tsj) over the sheet's picture, with the "collides" property and passable tiles.
std::string TilesetJson(const SpriteSource& source);

}  // namespace leapling::sprites
