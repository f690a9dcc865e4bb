#include "engine/physics/TilemapCollider2D.h"

#include "engine/TileLayer.h"
#include "engine/Tileset.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/TileOutlines.h"

#include <cmath>

namespace leapling {
namespace {

bool TileCollides(const TileLayer& layer, uint32_t gid) {
    if (gid == 0) return false;
    if (layer.collides) return true;
    const TileLayer::TilesetRef* ref = layer.TilesetOf(gid);
    if (ref == nullptr) return false;
    const uint32_t localId = (gid & ~TileLayer::kFlipFlags) - ref->firstGid;
    return ref->tileset->TileCollides(static_cast<int>(localId));
}

}  // namespace

void TilemapCollider2D::Reflect(TypeBuilder<TilemapCollider2D>& type) {
    ReflectCollider(type);
    type.State("outlines", &TilemapCollider2D::outlineCount_);
}

void TilemapCollider2D::BuildShapes(ShapeBuilder& shapes) {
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
    for (int row = 0; row < height_; ++row) {
        for (int column = 0; column < width_; ++column) {
            // Tiled counts rows from the top; the outlines count them from the bottom.
            const uint32_t gid = layer->GidAt(column, height_ - 1 - row);
            solid_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] =
                TileCollides(*layer, gid) ? 1 : 0;
        }
    }
    for (std::vector<Vector2>& loop : TraceTileOutlines(solid_, width_, height_)) {
        for (Vector2& point : loop) point = Vector2{point.x * tileSize_.x, point.y * tileSize_.y} + offset;
        shapes.AddLoop(loop);
        ++outlineCount_;
    }
}

void TilemapCollider2D::AppendShapeValues(std::vector<float>& values) const {
    Collider2D::AppendShapeValues(values);
    values.push_back(static_cast<float>(revision_));
}

bool TilemapCollider2D::ContainsPoint(Vector2 worldPoint) const {
    if (!IsInWorld() || solid_.empty()) return false;
    const Transform& transform = GetTransform();
    const Vector3 local = transform.InverseTransformPoint({worldPoint.x, worldPoint.y, transform.Position().z});
    const float column = std::floor((local.x - offset.x) / tileSize_.x);
    const float row = std::floor((local.y - offset.y) / tileSize_.y);
    if (!(column >= 0.0f && row >= 0.0f && column < static_cast<float>(width_) && row < static_cast<float>(height_))) {
        return false;
    }
    return solid_[static_cast<size_t>(row) * static_cast<size_t>(width_) + static_cast<size_t>(column)] != 0;
}

}  // namespace leapling
