/*
 * Keeps a camera's view within a box centred on this object. Hold first caps the camera's size by
 * the box height, then moves the given transform by the gap between the current centre and
 * KeepInside's answer. HoldAxis solves each axis alone.
 */
#include "engine/render/CameraBounds.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace leapling {

namespace {

float HoldAxis(float centre, float half, float low, float high) {
    // Returning here also keeps the clamp's bounds in order, as std::clamp requires. A box from 0
    // to 20 with half 5 holds the centre within 5 to 15.
    if (high - low <= 2.0f * half) return (low + high) * 0.5f;
    return std::clamp(centre, low + half, high - half);
}

}  // namespace

void CameraBounds::Reflect(TypeBuilder<CameraBounds>& type) { type.Field("size", &CameraBounds::size); }

const CameraBounds* CameraBounds::Of(const World& world) {
    for (const CameraBounds* bounds : world.FindObjectsOfType<CameraBounds>()) {
        if (bounds->IsEnabled()) return bounds;
    }
    return nullptr;
}

Vector2 CameraBounds::Min() const { return GetTransform().Position().XY() - size * 0.5f; }

Vector2 CameraBounds::Max() const { return GetTransform().Position().XY() + size * 0.5f; }

Vector2 CameraBounds::KeepInside(Vector2 centre, Vector2 halfView) const {
    const Vector2 low = Min();
    const Vector2 high = Max();
    return {HoldAxis(centre.x, halfView.x, low.x, high.x), HoldAxis(centre.y, halfView.y, low.y, high.y)};
}

float CameraBounds::LargestSize() const { return size.y * 0.5f; }

void CameraBounds::Hold(Camera& camera, Transform& mover, Vector2 screen) const {
    // Comes before HalfView, which reads the size.
    camera.orthographicSize = std::min(camera.orthographicSize, LargestSize());
    const Vector2 centre = camera.GetTransform().Position().XY();
    const Vector2 inside = KeepInside(centre, camera.HalfView(screen));
    if (inside.x == centre.x && inside.y == centre.y) return;
    const Vector2 shift = inside - centre;
    // Adding the shift keeps the mover's z and a child camera's offset from it.
    mover.SetPosition(mover.Position() + Vector3{shift.x, shift.y, 0.0f});
}

}  // namespace leapling
