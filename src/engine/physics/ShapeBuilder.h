#pragma once

#include "engine/math/Vector2.h"
#include "engine/physics/Affine2D.h"

#include <span>
#include <string>

class b2Body;
class b2Shape;

namespace leapling {

class Collider2D;

// Turns a collider's shapes, given in its object's local space, into fixtures on the body it rides on, with the
// collider's material and trigger flag. A shape too small or malformed for the physics is left out and named in
// Problem(), which the physics world logs.
class ShapeBuilder {
public:
    ShapeBuilder(Collider2D& collider, b2Body& body, const Affine2D& toBody)
        : collider_(collider), body_(body), toBody_(toBody) {}

    // A convex polygon of at most 8 points, in either winding.
    void AddPolygon(std::span<const Vector2> points);
    void AddBox(Vector2 centre, Vector2 size);
    void AddCircle(Vector2 centre, float radius);
    // A closed chain around a solid region: counter-clockwise, so the solid side is on the left.
    void AddLoop(std::span<const Vector2> points);

    void Fail(std::string problem);
    void FailOutOfBounds();
    const std::string& Problem() const { return problem_; }

private:
    void AddFixture(const b2Shape& shape);

    Collider2D& collider_;
    b2Body& body_;
    Affine2D toBody_;
    std::string problem_;
};

}  // namespace leapling
