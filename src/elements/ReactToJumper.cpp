#include "elements/ReactToJumper.h"

#include "elements/ElementTags.h"
#include "elements/Jumper.h"
#include "engine/animation/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/PlayerMovement.h"

namespace leapling {

namespace {

// A tilted pad's sideways part becomes the player's fading push, in units per second per unit of force.
constexpr float kSidewaysPushPerForce = 0.035f;

}  // namespace

void ReactToJumper::Reflect(TypeBuilder<ReactToJumper>& type) {
    type.Field("forceToApply", &ReactToJumper::forceToApply).State("rb", &ReactToJumper::rb_);
}

void ReactToJumper::OnStart() { rb_ = &RequireComponent<Rigidbody2D>("Rigidbody2D"); }

void ReactToJumper::OnOverlapBegin(Collider2D& other) {
    SceneObject& pad = other.GetObject();
    if (!pad.CompareTag(ElementTags::Jumper)) return;
    // A player that cannot die right now (just after a stomp, or at the level's end) is left alone.
    const PlayerMovement* player = GetComponent<PlayerMovement>();
    if (player != nullptr && player->immortal) return;

    if (Animator* animator = pad.GetComponent<Animator>()) animator->SetTrigger("Jump");
    Jumper* jumper = pad.GetComponent<Jumper>();
    if (jumper == nullptr) return;
    jumper->PlaySound();
    forceToApply = pad.GetTransform().Up() * jumper->force;
}

void ReactToJumper::OnPhysicsStep() {
    if (!(forceToApply.Length() > 0.0f) || !rb_) return;
    const Vector3 force = forceToApply;
    forceToApply = {};

    if (PlayerMovement* player = GetComponent<PlayerMovement>()) {
        for (Animator* animator : GetObject().GetComponentsInChildren<Animator>()) animator->SetTrigger("JumpStart");
        // A tilted pad keeps the player's run: only the lift is a force, the sideways part fades out as a push.
        if (force.x != 0.0f) {
            player->customHorizontalForce = force.x * kSidewaysPushPerForce;
            rb_->AddForce({0.0f, force.y});
            return;
        }
    }
    rb_->SetVelocity({});
    rb_->AddForce({force.x, force.y});
}

}  // namespace leapling
