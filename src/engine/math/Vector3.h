/*
 * The three-component counterpart of Vector2, with the same operators and the same treatment of
 * very short vectors. It converts to and from Vector2 by dropping z or setting it to 0, and
 * supplies the dot and cross products that the quaternion and smoothing code build on.
 */
#pragma once

#include "engine/math/Vector2.h"

#include <cmath>

namespace leapling {

// A 3D value: object positions, scales and Euler angles. The game plays in the x/y plane; z orders the camera
// and lets objects turn about the vertical axis.
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    // The default z lets a position in the play plane be written with two numbers.
    constexpr Vector3(float xValue, float yValue, float zValue = 0.0f) : x(xValue), y(yValue), z(zValue) {}
    // Explicit, so that a 2D value does not turn into a 3D one unnoticed; z becomes 0.
    constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y) {}

    constexpr Vector3 operator+(const Vector3& o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(const Vector3& o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vector3& operator+=(const Vector3& o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    constexpr Vector3& operator-=(const Vector3& o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    constexpr Vector3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vector3&) const = default;

    // Loses z: going through XY and back puts the value at z = 0.
    constexpr Vector2 XY() const { return {x, y}; }

    static constexpr float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of the arguments matters: x cross y is (0, 0, 1), and swapped it is (0, 0, -1).
    // Quaternion's rotation of a vector relies on this sign.
    static constexpr Vector3 Cross(const Vector3& a, const Vector3& b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    // Component-wise product, for scales.
    static constexpr Vector3 Scale(const Vector3& a, const Vector3& b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    float Length() const { return std::sqrt(Dot(*this, *this)); }
    Vector3 Normalized() const {
        const float length = Length();
        // The zero vector stands for "no direction" and avoids a division by almost 0.
        return length > 1e-5f ? *this / length : Vector3{};
    }
};

constexpr Vector3 operator*(float s, const Vector3& v) { return v * s; }

}  // namespace leapling
