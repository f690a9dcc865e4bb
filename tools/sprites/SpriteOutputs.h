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

// One picture of a desktop icon, at its place in the icon theme layout ("48x48/apps/NAME.png").
struct IconFile {
    std::filesystem::path file;
    Picture picture;
};

// The source's whole picture enlarged to each size, pixel for pixel, so the art stays crisp. Throws
// std::runtime_error naming the source when it is not square or a size is not a whole multiple of it.
std::vector<IconFile> IconFiles(const SpriteSource& source, const std::vector<int>& sizes);

// "16,32,48" as a list of sizes; throws std::runtime_error on anything but positive whole numbers.
std::vector<int> ParseIconSizes(const std::string& list);

}  // namespace leapling::sprites
