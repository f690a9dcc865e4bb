/*
 * Builds, combines and applies rotations held as unit quaternions, and converts them to and from
 * Euler angles in degrees. Euler multiplies three AngleAxis turns, and EulerAngles reads the
 * angles back from the entries of the matching rotation matrix, so both must keep the same axis
 * order.
 */
#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace leapling {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

float WrapDegrees(float degrees) {
    // fmod keeps the sign of its input: -90 stays -90 and becomes 270 below, while 370 becomes 10.
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // Values a hair below 360 come from rounding and read better as 0.
    return wrapped >= 359.9999f || wrapped == 0.0f ? 0.0f : wrapped;  // no -0 either
}

}  // namespace

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    const Vector3 n = axis.Normalized();
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(const Vector3& degrees) {
    const Quaternion qx = AngleAxis(degrees.x, {1, 0, 0});
    const Quaternion qy = AngleAxis(degrees.y, {0, 1, 0});
    const Quaternion qz = AngleAxis(degrees.z, {0, 0, 1});
    // The rightmost factor acts on a vector first, which gives the order z, x, y.
    return (qy * qx * qz).Normalized();
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): rotation matrix R = Ry * Rx * Rz.
    const float m12 = 2.0f * (y * z - w * x);  // row 1, column 2
    // Rounding can push the entry slightly past 1, where asin would return NaN.
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    const float ax = std::asin(sinX);
    float ay = 0.0f;
    float az = 0.0f;
    // Away from 90 degrees both arguments of each atan2 share the positive factor cos(x), which
    // cancels. Near it that factor vanishes and only a combination of y and z is left: Euler
    // angles (90, 30, 10) come back as about (90, 20, 0).
    if (std::fabs(sinX) < 0.9999f) {
        ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Gimbal lock: fold the whole turn into y.
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
    }
    return {WrapDegrees(ax * kRadToDeg), WrapDegrees(ay * kRadToDeg), WrapDegrees(az * kRadToDeg)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives the same as q * v * inverse(q) with two cross products, which holds only for a quaternion
// of length 1.
Vector3 Quaternion::operator*(const Vector3& v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::Cross(u, v) * 2.0f;
    return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Inverse() const { return Quaternion{-x, -y, -z, w}.Normalized(); }

Quaternion Quaternion::Normalized() const {
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    // Too short to hold a direction: the default value, the identity, is returned instead of
    // dividing by almost 0.
    if (length < 1e-8f) return {};
    return {x / length, y / length, z / length, w / length};
}

}  // namespace leapling
