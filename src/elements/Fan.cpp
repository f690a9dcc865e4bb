#include "elements/Fan.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>

namespace leapling {

namespace {

// The column is measured from this far straight below the fan's pivot, whatever way the fan points.
constexpr float kOriginBelowPivot = 0.5f;

}  // namespace

void Fan::Reflect(TypeBuilder<Fan>& type) { type.Field("force", &Fan::force).State("victims", &Fan::victims); }

void Fan::OnPhysicsStep() {
    // Bodies take their entries away when they leave, also by being switched off or destroyed; an entry whose
    // object is gone all the same (put there by other code) is dropped rather than followed.
    std::erase_if(victims, [](const Ref<SceneObject>& victim) { return !victim || victim->IsDestroyed(); });
    if (victims.empty()) return;
    Collider2D* column = GetComponent<Collider2D>();
    if (column == nullptr) return;

    const Vector3 up = GetTransform().Up();
    const Vector2 direction = Vector2{up.x, up.y} * force;
    const float reach = column->Bounds().size.y;
    const Vector2 origin = GetTransform().Position().XY() - Vector2{0.0f, kOriginBelowPivot};
    for (const Ref<SceneObject>& victim : victims) {
        Rigidbody2D* body = victim->GetComponent<Rigidbody2D>();
        if (body == nullptr) continue;
        // Not clamped: past the reach the push turns round and draws the body back.
        const float distance = (victim->GetTransform().Position().XY() - origin).Length();
        body->AddForce(direction * (reach - distance));
    }
}

}  // namespace leapling
