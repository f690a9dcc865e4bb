/*
 * Maps between world units and screen pixels for an orthographic view. Both directions take their
 * scale from PixelsPerUnit, so with the same screen and eye they undo each other. The view's
 * corners are screen corners put through ScreenToWorld.
 */
#include "engine/render/Camera.h"

#include "engine/core/World.h"

#include <algorithm>

namespace leapling {

void Camera::Reflect(TypeBuilder<Camera>& type) {
    type.Field("orthographicSize", &Camera::orthographicSize, kSizes)
        .Field("backgroundColor", &Camera::backgroundColor);
}

Camera* Camera::Main(const World& world) {
    for (Camera* camera : world.FindObjectsOfType<Camera>()) {
        if (camera->IsEnabled()) return camera;
    }
    return nullptr;
}

// The field's range binds content only, and code can set a smaller size, so the floor keeps the
// divisor above zero. Size 5 on a 720-pixel-high screen gives 72.
float Camera::PixelsPerUnit(Vector2 screen) const { return screen.y / (2.0f * std::max(orthographicSize, 1e-4f)); }

Vector2 Camera::HalfView(Vector2 screen) const {
    const float aspect = screen.y > 0.0f ? screen.x / screen.y : 1.0f;
    return {orthographicSize * aspect, orthographicSize};
}

Vector3 Camera::Eye() const { return GetTransform().Position(); }

Vector2 Camera::WorldToScreen(const Vector3& world, Vector2 screen, const Vector3& eye) const {
    const float scale = PixelsPerUnit(screen);
    return {screen.x * 0.5f + (world.x - eye.x) * scale, screen.y * 0.5f - (world.y - eye.y) * scale};
}

Vector3 Camera::ScreenToWorld(Vector2 pixel, Vector2 screen, const Vector3& eye) const {
    const float scale = PixelsPerUnit(screen);
    return {eye.x + (pixel.x - screen.x * 0.5f) / scale, eye.y - (pixel.y - screen.y * 0.5f) / scale, 0.0f};
}

Vector2 Camera::ViewMin(Vector2 screen, const Vector3& eye) const {
    // Pixel y grows downwards, so the bottom edge is screen.y, not 0.
    return ScreenToWorld({0.0f, screen.y}, screen, eye).XY();
}

Vector2 Camera::ViewMax(Vector2 screen, const Vector3& eye) const {
    return ScreenToWorld({screen.x, 0.0f}, screen, eye).XY();
}

}  // namespace leapling
