/*
 * Maps shapes from an object's local space into its body's space, checks them there, and creates
 * the Box2D fixtures. Boxes become polygons, polygons and loops share PlacePoints, and the
 * accepted shapes all end in AddFixture, which adds the collider's material and trigger flag. The
 * checks come first because Box2D asserts on degenerate input instead of reporting it. A refused
 * shape only records a problem, so pieces added before or after it still count.
 */
#include "engine/physics/ShapeBuilder.h"

#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLimits.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace leapling {
namespace {

// Box2D welds points closer than this and cannot build a shape from what is left.
constexpr float kWeldDistance = 4.0f * b2_linearSlop;

// Within the physics' bounds; a scale can carry a point there that was fine in its object's space.
bool Usable(Vector2 v) { return PhysicsLimits::Check(v, PhysicsLimits::kMaxLength).empty(); }

// The points in the body's space with near neighbours dropped; empty when any point is out of bounds.
std::vector<b2Vec2> PlacePoints(std::span<const Vector2> points, const Affine2D& toBody) {
    std::vector<b2Vec2> placed;
    // The first point within bounds is always kept, so for non-empty input an empty result can
    // only mean out of bounds.
    for (const Vector2& point : points) {
        const Vector2 p = toBody.Apply(point);
        if (!Usable(point) || !Usable(p)) return {};
        const b2Vec2 candidate(p.x, p.y);
        // Compared with all kept points, not just the last one, so a closing point that repeats
        // the first is dropped too.
        const bool near = std::any_of(placed.begin(), placed.end(), [&](const b2Vec2& kept) {
            return b2DistanceSquared(kept, candidate) < kWeldDistance * kWeldDistance;
        });
        if (!near) placed.push_back(candidate);
    }
    return placed;
}

float TwiceArea(const std::vector<b2Vec2>& points) {
    float area = 0.0f;
    for (size_t i = 0; i < points.size(); ++i) area += b2Cross(points[i], points[(i + 1) % points.size()]);
    return area;
}

}  // namespace

void ShapeBuilder::AddPolygon(std::span<const Vector2> points) {
    // Box2D keeps polygon vertices in a fixed array of this size, so the count is checked before
    // Set sees it.
    if (points.size() > b2_maxPolygonVertices) {
        Fail("a convex piece has more than 8 points");
        return;
    }
    const std::vector<b2Vec2> placed = PlacePoints(points, toBody_);
    if (placed.empty()) {
        FailOutOfBounds();
        return;
    }
    // Welding can leave fewer points than were given, so the count is taken from the placed ones.
    // The area is compared without its sign because either winding is accepted, and a mirroring
    // map flips it.
    if (placed.size() < 3 || std::abs(TwiceArea(placed)) < kWeldDistance * kWeldDistance) {
        Fail("the shape is too small or flat to collide (" + std::to_string(points.size()) + " points)");
        return;
    }
    b2PolygonShape polygon;
    polygon.Set(placed.data(), static_cast<int32>(placed.size()));
    AddFixture(polygon);
}

void ShapeBuilder::AddBox(Vector2 centre, Vector2 size) {
    // Written as a negated test so that a NaN size fails as well.
    if (!(size.x > 0.0f && size.y > 0.0f)) {
        Fail("size must be greater than 0 on both axes, got (" + std::to_string(size.x) + ", " +
             std::to_string(size.y) + ")");
        return;
    }
    const Vector2 half = size * 0.5f;
    const Vector2 corners[] = {centre + Vector2{-half.x, -half.y}, centre + Vector2{half.x, -half.y},
                               centre + Vector2{half.x, half.y}, centre + Vector2{-half.x, half.y}};
    // Going through AddPolygon lets the map rotate, stretch or skew the box: its corners are
    // mapped one by one.
    AddPolygon(corners);
}

void ShapeBuilder::AddCircle(Vector2 centre, float radius) {
    // A Box2D circle cannot become an ellipse, so the longer mapped axis sets its size: with axes
    // of length 2 and 3, a radius of 0.5 becomes 1.5.
    const float scale = std::max(toBody_.xAxis.Length(), toBody_.yAxis.Length());
    // The negated comparison also refuses a NaN radius, which would pass a plain greater-than
    // test.
    if (!Usable(centre) || !Usable(toBody_.Apply(centre)) || !(radius * scale <= PhysicsLimits::kMaxLength)) {
        FailOutOfBounds();
        return;
    }
    if (!(radius * scale > b2_linearSlop)) {
        Fail("radius must be greater than 0, got " + std::to_string(radius) +
             (scale != 1.0f ? " at a scale of " + std::to_string(scale) : std::string()));
        return;
    }
    b2CircleShape circle;
    const Vector2 placed = toBody_.Apply(centre);
    circle.m_p.Set(placed.x, placed.y);
    circle.m_radius = radius * scale;
    AddFixture(circle);
}

void ShapeBuilder::AddLoop(std::span<const Vector2> points) {
    std::vector<b2Vec2> placed = PlacePoints(points, toBody_);
    // An empty list of points is not out of bounds; it falls through to the message about too few
    // points.
    if (placed.empty() && !points.empty()) {
        FailOutOfBounds();
        return;
    }
    if (placed.size() < 3) {
        Fail("an outline has fewer than 3 distinct points");
        return;
    }
    // A mirroring map turns the winding around; the solid side must stay on the left.
    if (toBody_.Determinant() < 0.0f) std::reverse(placed.begin(), placed.end());
    b2ChainShape chain;
    chain.CreateLoop(placed.data(), static_cast<int32>(placed.size()));
    AddFixture(chain);
}

void ShapeBuilder::FailOutOfBounds() {
    Fail("the shape reaches beyond " + std::to_string(static_cast<int>(PhysicsLimits::kMaxLength)) +
         " units or is not a number at its object's place and scale");
}

void ShapeBuilder::Fail(std::string problem) {
    // The first problem wins: when several triangles of one polygon fail, the later messages are
    // dropped.
    if (problem_.empty()) problem_ = std::move(problem);
}

void ShapeBuilder::AddFixture(const b2Shape& shape) {
    b2FixtureDef def;
    // The shape may live on the caller's stack: CreateFixture clones it, so the pointer is needed
    // only during that call.
    def.shape = &shape;
    def.friction = collider_.friction;
    def.restitution = collider_.restitution;
    def.isSensor = collider_.isTrigger;
    // Triggers weigh nothing; the body's mass is set from its Rigidbody2D afterwards.
    def.density = collider_.isTrigger ? 0.0f : 1.0f;
    // Leads from a fixture that Box2D hands back to its collider, so the collider must outlive its
    // fixtures.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&collider_);
    collider_.fixtures_.push_back(body_.CreateFixture(&def));
}

}  // namespace leapling
