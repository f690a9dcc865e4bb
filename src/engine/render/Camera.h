#pragma once

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class World;

// An orthographic view centred on its object. Screen points are pixels from the top-left corner of a screen whose
// size in pixels is `screen`, y growing downwards; the camera's rotation is not applied.
class Camera : public Component {
public:
    // Half the view heights content may give: pictures are drawn at screen height / (2 × size) pixels per unit, so
    // a smaller one blows every picture up to thousands of pixels; a larger one shows a level as a speck.
    static constexpr FieldRange kSizes{1.0, 1000.0};

    // Half the view height in world units.
    float orthographicSize = 5.0f;
    Color backgroundColor{0.11f, 0.14f, 0.2f, 1.0f};

    static void Reflect(TypeBuilder<Camera>& type);

    // The first enabled camera on an active object, in creation order; nullptr when there is none.
    static Camera* Main(const World& world);

    float PixelsPerUnit(Vector2 screen) const;
    // Each conversion looks from the camera's object, or from `eye` where the camera is drawn this frame (between
    // physics steps when physics steps move it).
    Vector2 WorldToScreen(const Vector3& world, Vector2 screen) const { return WorldToScreen(world, screen, Eye()); }
    Vector2 WorldToScreen(const Vector3& world, Vector2 screen, const Vector3& eye) const;
    Vector3 ScreenToWorld(Vector2 pixel, Vector2 screen) const { return ScreenToWorld(pixel, screen, Eye()); }
    Vector3 ScreenToWorld(Vector2 pixel, Vector2 screen, const Vector3& eye) const;
    // Half the width and half the height of the view in world units.
    Vector2 HalfView(Vector2 screen) const;
    // The world rectangle the camera sees: bottom-left and top-right corners.
    Vector2 ViewMin(Vector2 screen) const { return ViewMin(screen, Eye()); }
    Vector2 ViewMin(Vector2 screen, const Vector3& eye) const;
    Vector2 ViewMax(Vector2 screen) const { return ViewMax(screen, Eye()); }
    Vector2 ViewMax(Vector2 screen, const Vector3& eye) const;

private:
    Vector3 Eye() const;
};

}  // namespace leapling
