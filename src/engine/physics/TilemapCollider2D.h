#pragma once

#include "engine/physics/Collider2D.h"

#include <cstdint>
#include <vector>

namespace leapling {

// The colliding tiles of the TileLayer on the same object, as merged chain outlines: one loop around each
// connected region (and each hole in one), so a body sliding along a row of tiles never catches on a seam.
// Tiles collide where the layer's `collides` is set or their tileset says so. It reads the tiles when it
// enters the world; call Rebuild after changing them.
class TilemapCollider2D : public Collider2D {
public:
    static void Reflect(TypeBuilder<TilemapCollider2D>& type);

    bool ContainsPoint(Vector2 worldPoint) const override;
    int OutlineCount() const { return outlineCount_; }
    void Rebuild() { ++revision_; }

protected:
    void BuildShapes(ShapeBuilder& shapes) override;
    void AppendShapeValues(std::vector<float>& values) const override;
    // A layer without a solid cell (water, decoration) answers no query, so queries leave it out altogether.
    bool IsOutline() const override { return !solid_.empty(); }
    // Walks the cells along the ray: the first solid cell entered is where the ray meets the outline.
    std::optional<RaycastHit> CastOutline(Vector2 origin, Vector2 unit, float distance) override;

private:
    bool SolidCell(int column, int row) const;
    // A world point in cell units: (0, 0) the bottom-left corner of the grid, one unit per tile.
    Vector2 CellPoint(Vector2 worldPoint) const;

    // Solid cells bottom-up, as the outlines were made from.
    std::vector<uint8_t> solid_;
    int width_ = 0;
    int height_ = 0;
    Vector2 tileSize_{1.0f, 1.0f};
    int outlineCount_ = 0;
    int revision_ = 0;
};

}  // namespace leapling
