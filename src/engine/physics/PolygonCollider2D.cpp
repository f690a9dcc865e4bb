/*
 * Turns a list of points into convex pieces for the physics body. BuildShapes moves the points by
 * the offset, drops those that make no corner, refuses an outline that crosses itself, and turns
 * the rest counter-clockwise. It then hands on either the whole polygon or the triangles cut from
 * it. The order matters: the convexity test and the ear clipping read a positive Cross as a left
 * turn into the solid side, which holds only once the winding is settled. A stage that cannot go
 * on reports through ShapeBuilder::Fail and adds no shape.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/ShapeBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace leapling {
namespace {

// Twice the signed area of triangle abc: positive when c lies left of the line from a to b,
// negative on the right, 0 on it. For (0,0), (1,0), (0,1) it is 1.
float Cross(Vector2 a, Vector2 b, Vector2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The shoelace sum, whose sign gives the winding: the default unit square, listed
// counter-clockwise, gives 2, and -2 when reversed.
float TwiceArea(const std::vector<Vector2>& polygon) {
    float area = 0.0f;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Vector2 a = polygon[i];
        const Vector2 b = polygon[(i + 1) % polygon.size()];
        area += a.x * b.y - a.y * b.x;
    }
    return area;
}

// Drops points that add no corner: repeats and points on the line through their neighbours.
std::vector<Vector2> Corners(std::vector<Vector2> polygon) {
    bool dropped = true;
    while (dropped && polygon.size() >= 3) {
        dropped = false;
        for (size_t i = 0; i < polygon.size(); ++i) {
            const Vector2 prev = polygon[(i + polygon.size() - 1) % polygon.size()];
            const Vector2 next = polygon[(i + 1) % polygon.size()];
            if (std::abs(Cross(prev, polygon[i], next)) < 1e-7f) {
                polygon.erase(polygon.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                // Erasing shifts the indices and gives both neighbours a new corner to form, so
                // the scan starts over. Points all in one line shrink to two, which BuildShapes
                // refuses.
                break;
            }
        }
    }
    return polygon;
}

bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
    const float d1 = Cross(c, d, a);
    const float d2 = Cross(c, d, b);
    const float d3 = Cross(a, b, c);
    const float d4 = Cross(a, b, d);
    // Each segment must have its ends strictly on opposite sides of the other. An end exactly on
    // the other's line gives a 0 and does not count as a crossing.
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0)) && d1 != 0 && d2 != 0 && d3 != 0 && d4 != 0;
}

bool IsSimple(const std::vector<Vector2>& polygon) {
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours share a point
            if (SegmentsCross(polygon[i], polygon[(i + 1) % n], polygon[j], polygon[(j + 1) % n])) return false;
        }
    }
    return true;
}

// Left turns alone prove convexity only because the outline is already known to be simple: a
// five-pointed star drawn in one stroke also turns left at each tip.
bool IsConvex(const std::vector<Vector2>& ccw) {
    for (size_t i = 0; i < ccw.size(); ++i) {
        if (Cross(ccw[i], ccw[(i + 1) % ccw.size()], ccw[(i + 2) % ccw.size()]) < 0.0f) return false;
    }
    return true;
}

// Needs abc counter-clockwise. Points on the border count as inside, so a vertex touching the cut
// also blocks an ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0.0f && Cross(b, c, p) >= 0.0f && Cross(c, a, p) >= 0.0f;
}

// Ear clipping of a simple counter-clockwise polygon; empty when no ear can be found.
std::vector<std::array<Vector2, 3>> Triangulate(std::vector<Vector2> ccw) {
    std::vector<std::array<Vector2, 3>> triangles;
    // Each pass cuts off one corner, so n points end as n - 2 triangles: 5 points take two passes
    // and the final push.
    while (ccw.size() > 3) {
        const size_t n = ccw.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const Vector2 a = ccw[(i + n - 1) % n];
            const Vector2 b = ccw[i];
            const Vector2 c = ccw[(i + 1) % n];
            // A reflex or straight corner has no solid triangle to cut off.
            if (Cross(a, b, c) <= 0.0f) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                const Vector2 p = ccw[j];
                if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
                empty = !InTriangle(p, a, b, c);
            }
            if (!empty) continue;
            triangles.push_back({a, b, c});
            ccw.erase(ccw.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
        }
        // Triangles cut so far are thrown away too, so the caller gets a full cover or nothing.
        if (!clipped) return {};
    }
    triangles.push_back({ccw[0], ccw[1], ccw[2]});
    return triangles;
}

}  // namespace

void PolygonCollider2D::Reflect(TypeBuilder<PolygonCollider2D>& type) {
    ReflectCollider(type);
    type.Field("points", &PolygonCollider2D::points);
}

ValueProblem PolygonCollider2D::CheckValues() const {
    if (ValueProblem problem = Collider2D::CheckValues(); !problem.field.empty()) return problem;
    if (points.size() > static_cast<size_t>(PhysicsLimits::kMaxPolygonPoints)) {
        return {"points",
                "has " + std::to_string(points.size()) + " points, more than the " +
                    std::to_string(PhysicsLimits::kMaxPolygonPoints) + " a polygon may have"};
    }
    for (const Vector2& point : points) {
        if (std::string problem = PhysicsLimits::Check(point, PhysicsLimits::kMaxLength); !problem.empty()) {
            return {"points", problem};
        }
    }
    return {};
}

void PolygonCollider2D::BuildShapes(ShapeBuilder& shapes) {
    std::vector<Vector2> polygon;
    for (const Vector2& point : points) polygon.push_back(point + offset);
    // One sum tests both coordinates: a NaN or infinity in either, even opposite infinities,
    // leaves it non-finite. This has to precede Corners, whose comparison is false for NaN and
    // would keep such a point.
    if (std::any_of(polygon.begin(), polygon.end(), [](Vector2 p) { return !std::isfinite(p.x + p.y); })) {
        shapes.Fail("points must be numbers");
        return;
    }
    polygon = Corners(std::move(polygon));
    if (polygon.size() < 3) {
        shapes.Fail("needs at least 3 points that are not in one line, got " + std::to_string(points.size()));
        return;
    }
    if (!IsSimple(polygon)) {
        shapes.Fail("its edges cross each other");
        return;
    }
    if (TwiceArea(polygon) < 0.0f) std::reverse(polygon.begin(), polygon.end());
    // AddPolygon takes at most 8 points, so a convex outline with 10 goes through Triangulate as
    // well and becomes 8 triangles.
    if (polygon.size() <= 8 && IsConvex(polygon)) {
        shapes.AddPolygon(polygon);
        return;
    }
    const std::vector<std::array<Vector2, 3>> triangles = Triangulate(polygon);
    if (triangles.empty()) shapes.Fail("its points could not be cut into triangles");
    for (const auto& triangle : triangles) shapes.AddPolygon(triangle);
}

void PolygonCollider2D::AppendShapeValues(std::vector<float>& values) const {
    Collider2D::AppendShapeValues(values);
    for (const Vector2& point : points) values.insert(values.end(), {point.x, point.y});
}

}  // namespace leapling
