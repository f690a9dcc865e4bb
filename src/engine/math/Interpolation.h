#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace leapling {

// Linear interpolation a + (b - a) * f with f clamped to [0, 1].
float Lerp(float a, float b, float f);
Vector3 Lerp(const Vector3& a, const Vector3& b, float f);
Color Lerp(const Color& a, const Color& b, float f);

// One step of a critically damped spring from `current` towards `target`; `velocity` is kept by the caller
// between steps. `smoothTime` is roughly the time to get there (raised to at least 0.0001); there is no speed
// limit. A step that would pass the target lands on it and stops.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime, float deltaTime);

}  // namespace leapling
