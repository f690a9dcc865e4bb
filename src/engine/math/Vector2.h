/*
 * A plain pair of floats whose operators work component by component and either return a new
 * vector or change this one in place. Length and Normalized are not constexpr like the rest
 * because they go through std::sqrt.
 */
#pragma once

#include <cmath>

namespace leapling {

// A 2D value in world units: positions and velocities of the physics plane, screen fractions.
struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // A divisor of 0 gives infinite or NaN components, so the caller has to keep it away from 0.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    // Compares exactly, without a tolerance; two results that differ only by rounding are unequal.
    constexpr bool operator==(const Vector2&) const = default;

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    float Length() const { return std::sqrt(x * x + y * y); }
    Vector2 Normalized() const {
        const float length = Length();
        // A vector this short has no reliable direction and gives (0, 0), so callers cannot count
        // on a length of 1.
        return length > 1e-5f ? *this / length : Vector2{};
    }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace leapling
