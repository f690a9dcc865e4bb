#pragma once

#include "engine/math/Vector2.h"

namespace leapling {

class Collider2D;
class SceneObject;

// One collider a ray met. The pointers stay valid until the end of the frame.
struct RaycastHit {
    Collider2D* collider = nullptr;
    SceneObject* object = nullptr;  // the collider's object
    Vector2 point;
    // Unit length, facing the ray; for a ray that starts inside a collider, straight back along the ray.
    Vector2 normal;
    float distance = 0.0f;  // from the ray's origin; 0 when it starts inside
};

}  // namespace leapling
