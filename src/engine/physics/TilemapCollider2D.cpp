/*
 * Turns the colliding cells of a TileLayer into closed outlines, and keeps the same cells as a
 * grid for point tests and ray casts. BuildShapes fills the grid, its size and the tile size
 * together, so the queries answer from the last build, not from the layer as it is now. Box2D
 * chains have no inside, so ContainsPoint looks up a cell instead. An empty solid_ means there is
 * nothing to hit, and both queries test for it first.
 */
#include "engine/physics/TilemapCollider2D.h"

#include "engine/content/TileLayer.h"
#include "engine/content/Tileset.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/TileOutlines.h"

#include <algorithm>
#include <cmath>

namespace leapling {
namespace {

bool TileCollides(const TileLayer& layer, uint32_t gid) {
    if (gid == 0) return false;
    if (layer.collides) return true;
    const TileLayer::TilesetRef* ref = layer.TilesetOf(gid);
    if (ref == nullptr) return false;
    // The flip flags share the number with the tile id and must be cleared before subtracting: an
    // unflipped gid of 105 in a tileset starting at 101 is local tile 4.
    const uint32_t localId = (gid & ~TileLayer::kFlipFlags) - ref->firstGid;
    return ref->tileset->TileCollides(static_cast<int>(localId));
}

}  // namespace

void TilemapCollider2D::Reflect(TypeBuilder<TilemapCollider2D>& type) {
    ReflectCollider(type);
    type.State("outlines", &TilemapCollider2D::outlineCount_);
}

void TilemapCollider2D::BuildShapes(ShapeBuilder& shapes) {
    // Emptied before the early returns below, so no cells of an earlier build can still be
    // queried.
    solid_.clear();
    outlineCount_ = 0;
    const TileLayer* layer = GetComponent<TileLayer>();
    if (layer == nullptr) {
        width_ = height_ = 0;
        shapes.Fail("needs a TileLayer on the same object");
        return;
    }
    width_ = layer->Width();
    height_ = layer->Height();
    tileSize_ = layer->TileSize();
    solid_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
    bool anySolid = false;
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            // Tiled counts rows from the top; the outlines count them from the bottom.
            const bool solid = TileCollides(*layer, layer->GidAt(column, height_ - 1 - row));
            solid_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] =
                solid ? 1 : 0;
            anySolid = anySolid || solid;
        }
    }
    // A layer without a solid cell (water, decoration) has no outline, and ray casts skip its grid at once.
    if (!anySolid) {
        solid_.clear();
        return;
    }
    for (std::vector<Vector2>& loop : TraceTileOutlines(solid_, width_, height_)) {
        // From cell units to the object's local units: with tiles of 0.5 by 0.5 and an offset of
        // (1, 0), corner (3, 2) lands on (2.5, 1).
        for (Vector2& point : loop) point = Vector2{point.x * tileSize_.x, point.y * tileSize_.y} + offset;
        shapes.AddLoop(loop);
        ++outlineCount_;
    }
}

void TilemapCollider2D::AppendShapeValues(std::vector<float>& values) const {
    Collider2D::AppendShapeValues(values);
    values.push_back(static_cast<float>(revision_));
}

// Cells outside the grid count as empty. Callers must rule out an empty solid_ first, because a
// layer without solid cells keeps its width_ and height_ and the bounds test alone would let the
// index through.
bool TilemapCollider2D::SolidCell(int column, int row) const {
    return column >= 0 && row >= 0 && column < width_ && row < height_ &&
        solid_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] != 0;
}

// The inverse of the mapping in BuildShapes: local (2.5, 1) with that offset and tile size is cell
// point (3, 2) again.
Vector2 TilemapCollider2D::CellPoint(Vector2 worldPoint) const {
    const Vector2 local = WorldToLocal(worldPoint) - offset;
    return {local.x / tileSize_.x, local.y / tileSize_.y};
}

bool TilemapCollider2D::ContainsPoint(Vector2 worldPoint) const {
    if (!IsInWorld() || solid_.empty()) return false;
    const Vector2 cell = CellPoint(worldPoint);
    // Compared as floats first, so a point far outside never overflows an int.
    if (!(cell.x >= 0.0f && cell.y >= 0.0f && cell.x < static_cast<float>(width_) &&
          cell.y < static_cast<float>(height_))) {
        return false;
    }
    // The cast drops the fraction, which equals rounding down here because negative values were
    // turned away above.
    return SolidCell(static_cast<int>(cell.x), static_cast<int>(cell.y));
}

// Clips the ray to the grid, then walks it cell by cell until it meets a solid one. Positions
// along the ray are fractions from 0 to 1 and become a world distance only in the result, so unit
// must have length 1.
std::optional<RaycastHit> TilemapCollider2D::CastOutline(Vector2 origin, Vector2 unit, float distance) {
    if (!IsInWorld() || solid_.empty()) return std::nullopt;
    // The map to cell space is affine, so the fraction s of the way along the ray is the same in both spaces.
    const Vector2 start = CellPoint(origin);
    const Vector2 delta = CellPoint(origin + unit * distance) - start;
    const float starts[2] = {start.x, start.y};
    const float deltas[2] = {delta.x, delta.y};
    const float sizes[2] = {static_cast<float>(width_), static_cast<float>(height_)};

    // Clip to the grid; `axis` is the one whose side was crossed last.
    float enter = 0.0f;
    float exit = 1.0f;
    // Stays -1 while no side has been crossed, which is how a ray that starts inside a solid cell
    // is told apart at the end.
    int axis = -1;
    for (int a = 0; a < 2; ++a) {
        // A ray parallel to this pair of sides never crosses them: it is between them all the way
        // or misses, and dividing by 0 is avoided.
        if (deltas[a] == 0.0f) {
            if (starts[a] < 0.0f || starts[a] >= sizes[a]) return std::nullopt;
            continue;
        }
        // Fractions at which the ray meets the two sides: from x = -2 with a delta of 10 and 4
        // columns they are 0.2 and 0.6. A negative delta meets the far side first, hence the swap.
        float near = (0.0f - starts[a]) / deltas[a];
        float far = (sizes[a] - starts[a]) / deltas[a];
        if (near > far) std::swap(near, far);
        if (near > enter) {
            enter = near;
            axis = a;
        }
        exit = std::min(exit, far);
    }
    // Also catches a grid behind the origin, where exit is negative while enter never drops below
    // 0.
    if (enter > exit) return std::nullopt;

    // Amanatides and Woo's walk from cell to cell.
    int cell[2];
    int step[2];
    float next[2];
    float across[2];
    for (int a = 0; a < 2; ++a) {
        const float at = starts[a] + deltas[a] * enter;
        // A ray entering from the right of 4 columns is at exactly 4, which rounds down to a
        // column past the last; the clamp makes it 3.
        cell[a] = std::clamp(static_cast<int>(std::floor(at)), 0, static_cast<int>(sizes[a]) - 1);
        step[a] = deltas[a] > 0.0f ? 1 : -1;
        const float boundary = static_cast<float>(cell[a] + (step[a] > 0 ? 1 : 0));
        // next is the fraction at which the ray leaves the current cell on this axis, across the
        // fraction one whole cell takes. In the example above, cell 0 ends at x = 1, so next is
        // 0.3 and across 0.1. Infinity keeps an axis without movement from being chosen over a
        // moving one.
        next[a] = deltas[a] != 0.0f ? (boundary - starts[a]) / deltas[a] : INFINITY;
        across[a] = deltas[a] != 0.0f ? std::abs(1.0f / deltas[a]) : INFINITY;
    }
    float at = enter;
    while (!SolidCell(cell[0], cell[1])) {
        // Steps over the nearer cell border. A ray of zero length has infinity on both axes, so it
        // ends at the exit test.
        axis = next[0] < next[1] ? 0 : 1;
        at = next[axis];
        if (at > exit) return std::nullopt;
        cell[axis] += step[axis];
        next[axis] += across[axis];
    }
    if (axis < 0) return std::nullopt;  // starts inside a solid cell: the containment test reports that
    // The side that was hit faces against the step: moving towards +x meets a left side, with
    // normal (-1, 0).
    const Vector2 localNormal =
        axis == 0 ? Vector2{-static_cast<float>(step[0]), 0.0f} : Vector2{0.0f, -static_cast<float>(step[1])};
    return RaycastHit{this, &GetObject(), origin + unit * (at * distance), LocalNormalToWorld(localNormal),
                      at * distance};
}

}  // namespace leapling
