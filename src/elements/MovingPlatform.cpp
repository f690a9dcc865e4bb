/*
 * Each physics step drives the body at constant speed, then casts a ray sideways to decide whether
 * to turn. The direction flag links the two, so a turn found in this step changes the velocity in
 * the next one.
 */
#include "elements/MovingPlatform.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace leapling {

namespace {

// How far past its side a platform looks for a wall.
constexpr float kWallMargin = 0.1f;

}  // namespace

void MovingPlatform::Reflect(TypeBuilder<MovingPlatform>& type) {
    type.Field("speed", &MovingPlatform::speed)
        .Field("wallLayerMask", &MovingPlatform::wallLayerMask)
        .Field("goingRight", &MovingPlatform::goingRight)
        .State("rb", &MovingPlatform::rb_);
}

void MovingPlatform::OnStart() {
    rb_ = &RequireComponent<Rigidbody2D>("Rigidbody2D");
    RequireComponent<Collider2D>("collider");
    // The layer names are resolved once here; later changes to the list have no effect on the
    // rays.
    wallMask_ = GetEngine().GetPhysics().LayerMask(*this, wallLayerMask, "MovingPlatform.wallLayerMask");
}

void MovingPlatform::OnPhysicsStep() {
    rb_->SetVelocity({goingRight ? speed : -speed, 0.0f});
    // Going right only the wall ahead turns it; going left only the left side is looked at.
    if (goingRight && HitRightWall()) {
        goingRight = false;
    } else if (HitLeftWall()) {
        // Also reached while going right with a wall behind on the left, where it changes nothing.
        goingRight = true;
    }
}

bool MovingPlatform::HitRightWall() { return HitWall(1.0f); }

bool MovingPlatform::HitLeftWall() { return HitWall(-1.0f); }

bool MovingPlatform::HitWall(float direction) {
    Collider2D* collider = GetComponent<Collider2D>();
    if (collider == nullptr) return false;
    const Bounds2D bounds = collider->Bounds();
    // Measured from the centre: a platform 2 units wide looks 1.1 units out, 0.1 past its side.
    const float length = bounds.size.x * 0.5f + kWallMargin;
    SceneObject& self = GetObject();
    for (const RaycastHit& hit :
         GetEngine().GetPhysics().RaycastAll(bounds.centre, {direction, 0.0f}, length, wallMask_)) {
        // The ray starts inside the platform, so its own collider may be among the hits and must
        // be passed over.
        if (hit.object != &self) return true;
    }
    return false;
}

}  // namespace leapling
