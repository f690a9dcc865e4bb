/*
 * Holds what colliders share whatever their shape: value checks, the values a rebuild depends on,
 * and geometry questions answered from the Box2D fixtures. Enabling hands the collider to
 * PhysicsWorld, which later fills fixtures_, body_ and the maps between object and body space;
 * disabling has it take them out again. Until then fixtures_ is empty and body_ is null, so Bounds
 * refreshes the world before it reads them.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <limits>

namespace leapling {

void Collider2D::AppendShapeValues(std::vector<float>& values) const {
    values.insert(values.end(), {isTrigger ? 1.0f : 0.0f, friction, restitution, offset.x, offset.y});
}

ValueProblem Collider2D::CheckValues() const {
    const std::pair<const char*, std::string> checks[] = {
        {"friction", PhysicsLimits::Check(friction, 0.0f, PhysicsLimits::kMaxFactor)},
        {"restitution", PhysicsLimits::Check(restitution, 0.0f, PhysicsLimits::kMaxFactor)},
        {"offset", PhysicsLimits::Check(offset, PhysicsLimits::kMaxLength)},
    };
    // The first failing check wins, so one problem is reported at a time; an empty field name
    // means that none was found.
    for (const auto& [field, problem] : checks) {
        if (!problem.empty()) return {field, problem};
    }
    return {};
}

Bounds2D Collider2D::Bounds() {
    GetEngine().GetPhysics().Refresh();
    // Refresh has placed waiting colliders by now, so having no fixtures means being out of the
    // world or having got no shape.
    if (fixtures_.empty()) return {GetTransform().Position().XY(), {}};
    const float far = std::numeric_limits<float>::max();
    b2AABB box;
    // The box starts inside out, so the first point grown sets both corners.
    box.lowerBound.Set(far, far);
    box.upperBound.Set(-far, -far);
    auto grow = [&](b2Vec2 point) {
        box.lowerBound = b2Min(box.lowerBound, point);
        box.upperBound = b2Max(box.upperBound, point);
    };
    for (const b2Fixture* fixture : fixtures_) {
        const b2Transform& pose = fixture->GetBody()->GetTransform();
        const b2Shape* shape = fixture->GetShape();
        if (shape->GetType() == b2Shape::e_circle) {
            const auto* circle = static_cast<const b2CircleShape*>(shape);
            const b2Vec2 centre = b2Mul(pose, circle->m_p);
            const b2Vec2 reach(circle->m_radius, circle->m_radius);
            grow(centre - reach);
            grow(centre + reach);
        } else if (shape->GetType() == b2Shape::e_polygon) {
            const auto* polygon = static_cast<const b2PolygonShape*>(shape);
            for (int i = 0; i < polygon->m_count; ++i) grow(b2Mul(pose, polygon->m_vertices[i]));
        } else if (shape->GetType() == b2Shape::e_chain) {
            const auto* chain = static_cast<const b2ChainShape*>(shape);
            for (int i = 0; i < chain->m_count; ++i) grow(b2Mul(pose, chain->m_vertices[i]));
        }
    }
    return Bounds2D::FromMinMax({box.lowerBound.x, box.lowerBound.y}, {box.upperBound.x, box.upperBound.y});
}

bool Collider2D::ContainsPoint(Vector2 worldPoint) const {
    const b2Vec2 point(worldPoint.x, worldPoint.y);
    return std::any_of(fixtures_.begin(), fixtures_.end(), [&](const b2Fixture* f) { return f->TestPoint(point); });
}

Vector2 Collider2D::WorldToLocal(Vector2 worldPoint) const {
    // Reads body_ unchecked, so the collider must be in the world.
    const b2Vec2 inBody = b2MulT(body_->GetTransform(), b2Vec2(worldPoint.x, worldPoint.y));
    return fromBody_.Apply({inBody.x, inBody.y});
}

Vector2 Collider2D::LocalNormalToWorld(Vector2 localNormal) const {
    // Normals take the inverse transpose of the map; the body only turns them.
    const Vector2 inBody{Vector2::Dot(fromBody_.xAxis, localNormal), Vector2::Dot(fromBody_.yAxis, localNormal)};
    // With an object scaled by (2, 1), fromBody_.xAxis is (0.5, 0), so the local normal (1, 1)
    // becomes (0.5, 1) here.
    const b2Vec2 world = b2Mul(body_->GetTransform().q, b2Vec2(inBody.x, inBody.y));
    return Vector2{world.x, world.y}.Normalized();
}

void Collider2D::OnEnable() { GetEngine().GetPhysics().Add(*this); }

void Collider2D::OnDisable() { GetEngine().GetPhysics().Remove(*this); }

}  // namespace leapling
