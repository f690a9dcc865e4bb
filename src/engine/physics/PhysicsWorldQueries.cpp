#include "engine/physics/PhysicsWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace leapling {
namespace {

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The callback for b2DynamicTree's queries, which calls it by name.
template <class Report>
struct TreeQuery {
    Report report;
    bool QueryCallback(int32 proxy) { return report(proxy); }
};

}  // namespace

// Ray casts: against the query tree for the shapes and against the tile layers' own outlines.

bool PhysicsWorld::Accepts(const Collider2D& collider, int layerMask, bool hitTriggers) const {
    return (hitTriggers || !collider.isTrigger) &&
        (static_cast<uint32_t>(layerMask) >> collider.GetObject().Layer() & 1u) != 0;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                bool hitTriggers) {
    // Ground and wall probes run many times a step: the scratch list saves an allocation each.
    Cast(origin, direction, distance, layerMask, hitTriggers, false, rayHits_);
    if (rayHits_.empty()) return std::nullopt;
    return rayHits_.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, int layerMask,
                                                 bool hitTriggers) {
    std::vector<RaycastHit> hits;
    Cast(origin, direction, distance, layerMask, hitTriggers, true, hits);
    return hits;
}

void PhysicsWorld::Cast(Vector2 origin, Vector2 direction, float distance, int layerMask, bool hitTriggers, bool all,
                        std::vector<RaycastHit>& hits) {
    hits.clear();
    const float length = direction.Length();
    if (!Finite(origin) || !std::isfinite(length) || !(length > 1e-6f) || !std::isfinite(distance) ||
        !(distance >= 0.0f)) {
        return;
    }
    Refresh();
    const Vector2 unit = direction / length;
    auto reported = [&](const Collider2D& collider) {
        return std::any_of(hits.begin(), hits.end(), [&](const RaycastHit& hit) { return hit.collider == &collider; });
    };
    auto startsInside = [&](Collider2D& collider) {
        if (!reported(collider)) hits.push_back({&collider, &collider.GetObject(), origin, -unit, 0.0f});
    };

    // One walk of the tree finds every shape the ray may start in or cross: those whose boxes meet the ray's box.
    const b2Vec2 start = ToBox2D(origin);
    const b2Vec2 end = ToBox2D(origin + unit * distance);
    b2AABB area;
    area.lowerBound = b2Min(start, end);
    area.upperBound = b2Max(start, end);
    nearRay_.clear();
    auto collect = [this](int32 proxy) {
        nearRay_.push_back(static_cast<b2Fixture*>(queryTree_->GetUserData(proxy)));
        return true;
    };
    TreeQuery<decltype(collect)> query{collect};
    queryTree_->Query(&query, area);

    // Box2D reports nothing for a ray that starts inside a shape, so the start point is tested on its own.
    for (b2Fixture* fixture : nearRay_) {
        Collider2D& collider = ColliderOf(*fixture);
        // The filter first: the caster's own collider, holding the start, is usually left out by it.
        if (!Accepts(collider, layerMask, hitTriggers) || !fixture->TestPoint(start)) continue;
        startsInside(collider);
        if (!all) break;
    }
    for (Collider2D* collider : outlines_) {
        if (!all && !hits.empty()) break;
        if (Accepts(*collider, layerMask, hitTriggers) && collider->ContainsPoint(origin)) startsInside(*collider);
    }
    if ((!all && !hits.empty()) || distance == 0.0f) return;

    // In nearest-only mode the ray is shortened to each hit, so a later hit is always nearer.
    const size_t firstCrossing = hits.size();
    auto keep = [&](const RaycastHit& hit) {
        if (all || hits.size() == firstCrossing) {
            hits.push_back(hit);
        } else if (hit.distance < hits.back().distance) {
            hits.back() = hit;
        }
    };
    b2RayCastInput input;
    input.p1 = start;
    input.p2 = end;
    input.maxFraction = 1.0f;
    for (b2Fixture* fixture : nearRay_) {
        Collider2D& collider = ColliderOf(*fixture);
        b2RayCastOutput output;
        if (!Accepts(collider, layerMask, hitTriggers) || !fixture->RayCast(&output, input, 0)) continue;
        const Vector2 at = origin + unit * (output.fraction * distance);
        keep({&collider, &collider.GetObject(), at, FromBox2D(output.normal), output.fraction * distance});
        if (!all) input.maxFraction = output.fraction;
    }
    for (Collider2D* collider : outlines_) {
        if (!Accepts(*collider, layerMask, hitTriggers)) continue;
        const float reach = !all && hits.size() > firstCrossing ? hits.back().distance : distance;
        if (std::optional<RaycastHit> hit = collider->CastOutline(origin, unit, reach)) keep(*hit);
    }
    if (all) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
        std::vector<RaycastHit> nearest;
        for (const RaycastHit& hit : hits) {
            const bool seen = std::any_of(nearest.begin(), nearest.end(),
                                          [&](const RaycastHit& kept) { return kept.collider == hit.collider; });
            if (!seen) nearest.push_back(hit);
        }
        hits.swap(nearest);
    }
}

}  // namespace leapling
