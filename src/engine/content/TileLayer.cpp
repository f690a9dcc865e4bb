/*
 * Keeps a row-major grid of tile ids and finds the tileset behind an id; SetTiles swaps in the
 * whole grid at once, and the lookups read it.
 */
#include "engine/content/TileLayer.h"

#include "engine/content/Tileset.h"

namespace leapling {

void TileLayer::Reflect(TypeBuilder<TileLayer>& type) {
    type.Field("collides", &TileLayer::collides)
        .Field("sortingOrder", &TileLayer::sortingOrder)
        .State("width", &TileLayer::width_)
        .State("height", &TileLayer::height_);
}

// The gids must hold width times height entries, since GidAt checks only the cell against the
// size.
void TileLayer::SetTiles(int width, int height, Vector2 tileSize, std::vector<uint32_t> gids,
                         std::vector<TilesetRef> tilesets) {
    width_ = width;
    height_ = height;
    tileSize_ = tileSize;
    gids_ = std::move(gids);
    tilesets_ = std::move(tilesets);
    ++revision_;
}

uint32_t TileLayer::GidAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= width_ || row >= height_) return 0;
    return gids_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)];
}

const TileLayer::TilesetRef* TileLayer::TilesetOf(uint32_t gid) const {
    const uint32_t id = gid & ~kFlipFlags;
    const TilesetRef* owner = nullptr;
    for (const TilesetRef& ref : tilesets_) {
        // With firstGid 101 and 50 tiles, ids 101 to 150 match.
        if (ref.firstGid <= id && id < ref.firstGid + static_cast<uint32_t>(ref.tileset->tileCount)) owner = &ref;
    }
    return id == 0 ? nullptr : owner;
}

}  // namespace leapling
