#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <unordered_map>

namespace leapling {

// A Tiled tileset: one picture cut into equal tiles, with the tile properties the game reads.
struct Tileset {
    std::string name;
    std::filesystem::path file;  // where it was read from (the map itself for an embedded tileset)
    std::filesystem::path image;
    int imageWidth = 0;
    int imageHeight = 0;
    int tileWidth = 0;
    int tileHeight = 0;
    int columns = 0;
    int tileCount = 0;
    int margin = 0;
    int spacing = 0;
    // Tiles of this set block bodies when the set's "collides" property says so; single tiles can say otherwise.
    bool collides = false;
    std::unordered_map<int, bool> tileCollides;

    bool TileCollides(int localId) const {
        auto it = tileCollides.find(localId);
        return it == tileCollides.end() ? collides : it->second;
    }
};

}  // namespace leapling
