#pragma once

#include "engine/math/Vector2.h"

#include <string>

namespace leapling {

// The numbers the physics takes. Box2D stops the whole game on a number it cannot use (its assertions are on in
// the system's library), so content past these bounds is a load error and a value the game computes past them is
// refused and logged. The bounds lie far beyond any level: a level is a few hundred units across.
class PhysicsLimits {
public:
    static constexpr float kMaxLength = 1e6f;  // positions, sizes, offsets and radii, in units
    static constexpr float kMaxScale = 1e4f;   // an object's scale on each axis
    static constexpr float kMaxSpeed = 1e6f;   // units per second, and degrees per second for turns
    static constexpr float kMaxForce = 1e9f;   // forces, impulses and torques
    static constexpr float kMaxFactor = 1e6f;  // masses, drags, gravity scales, friction and bounce
    static constexpr int kMaxPolygonPoints = 256;

    // Empty when the value is a number from `min` to `max`; otherwise the rule, such as "must be a number from 0 to
    // 1000000, got 1e+20".
    static std::string Check(float value, float min, float max);
    // The same for both axes, from -limit to limit.
    static std::string Check(Vector2 value, float limit);
};

}  // namespace leapling
