#pragma once

#include "engine/math/Vector3.h"

namespace leapling {

// A rotation. Euler angles are in degrees and applied about z first, then x, then y, so a 2D object's turn in
// the play plane is its z angle and a turn about the vertical axis (y) mirrors it.
struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static Quaternion Identity() { return {}; }
    static Quaternion Euler(const Vector3& degrees);
    static Quaternion AngleAxis(float degrees, const Vector3& axis);
    Vector3 EulerAngles() const;  // each angle in [0, 360)

    Quaternion operator*(const Quaternion& o) const;
    Vector3 operator*(const Vector3& v) const;  // rotates v
    Quaternion Inverse() const;
    Quaternion Normalized() const;
    bool operator==(const Quaternion&) const = default;
};

}  // namespace leapling
