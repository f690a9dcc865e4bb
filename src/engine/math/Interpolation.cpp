/*
 * Blends values in two ways: the Lerp overloads keep no state, while SmoothDamp carries its motion
 * from step to step in the caller's velocity.
 */
#include "engine/math/Interpolation.h"

#include <algorithm>

namespace leapling {

float Lerp(float a, float b, float f) { return a + (b - a) * std::clamp(f, 0.0f, 1.0f); }

Vector3 Lerp(const Vector3& a, const Vector3& b, float f) { return a + (b - a) * std::clamp(f, 0.0f, 1.0f); }

Color Lerp(const Color& a, const Color& b, float f) {
    return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& velocity, float smoothTime,
                   float deltaTime) {
    const float omega = 2.0f / std::max(0.0001f, smoothTime);
    const float x = omega * deltaTime;
    // A cheap, accurate stand-in for exp(-x).
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const Vector3 offset = current - target;
    // Needs the velocity from before this step, so it has to be computed before the next line
    // overwrites it.
    const Vector3 push = (velocity + offset * omega) * deltaTime;
    velocity = (velocity - push * omega) * k;
    const Vector3 result = target + (offset + push) * k;
    // Positive when the result lies beyond the target as seen from the start: going from 0 to 10,
    // a result of 11 gives 10 * 1.
    if (Vector3::Dot(target - current, result - target) > 0.0f) {
        velocity = {};
        return target;
    }
    return result;
}

}  // namespace leapling
