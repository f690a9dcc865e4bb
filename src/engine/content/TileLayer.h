#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace leapling {

struct Tileset;

// A tile layer of a Tiled map. Its object sits at the map's bottom-left corner; cell (0, 0) is the top-left
// tile, as in Tiled. Drawing and collision read it.
class TileLayer final : public Component {
public:
    struct TilesetRef {
        uint32_t firstGid = 1;
        std::shared_ptr<const Tileset> tileset;
    };
    static constexpr uint32_t kFlipFlags = 0xF0000000u;  // Tiled's flip and rotation bits of a tile id

    // Designer fields (Tiled layer properties).
    bool collides = false;
    int sortingOrder = 0;

    static void Reflect(TypeBuilder<TileLayer>& type);

    void SetTiles(int width, int height, Vector2 tileSize, std::vector<uint32_t> gids,
                  std::vector<TilesetRef> tilesets);
    int Width() const { return width_; }
    int Height() const { return height_; }
    Vector2 TileSize() const { return tileSize_; }
    // The raw tile id with Tiled's flip bits; 0 is an empty cell, and so is any cell outside the layer.
    uint32_t GidAt(int column, int row) const;
    // The tileset a tile id belongs to, or nullptr for 0.
    const TilesetRef* TilesetOf(uint32_t gid) const;
    const std::vector<TilesetRef>& Tilesets() const { return tilesets_; }
    // Counts the SetTiles calls, so pictures made of the tiles know when they are out of date.
    uint64_t Revision() const { return revision_; }

private:
    int width_ = 0;
    int height_ = 0;
    Vector2 tileSize_{1, 1};
    std::vector<uint32_t> gids_;
    std::vector<TilesetRef> tilesets_;
    uint64_t revision_ = 0;
};

}  // namespace leapling
