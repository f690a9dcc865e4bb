#pragma once

#include "engine/core/Component.h"
#include "engine/math/Vector2.h"
#include "engine/reflect/TypeBuilder.h"

namespace leapling {

class Camera;
class Transform;
class World;

// The part of the world a scene's cameras may show: a box of `size` centred on its object. A designer draws it as
// a rectangle in Tiled, or lets the map's tile layers give it (the map property `cameraBounds`). Cameras that move
// by themselves keep their view inside it; a scene without one leaves its cameras free.
class CameraBounds : public Component {
public:
    // Width and height of the box, in world units.
    Vector2 size;

    static void Reflect(TypeBuilder<CameraBounds>& type);

    // The scene's bounds: the first enabled box on an active object, or nullptr.
    static const CameraBounds* Of(const World& world);

    Vector2 Min() const;
    Vector2 Max() const;

    // Where a view of half extents `halfView` must be centred, as near `centre` as it can, to lie inside the box;
    // on an axis where the box is narrower than the view, the view is centred on the box.
    Vector2 KeepInside(Vector2 centre, Vector2 halfView) const;
    // The largest orthographic size whose view is no taller than the box.
    float LargestSize() const;

    // Keeps `camera`'s view inside the box for a screen of `screen` pixels: its size no larger than the box allows,
    // and `mover` (the camera's object or a parent of it) shifted just enough. Moves nothing when it is inside.
    void Hold(Camera& camera, Transform& mover, Vector2 screen) const;
};

}  // namespace leapling
