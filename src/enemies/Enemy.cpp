#include "enemies/Enemy.h"

#include "elements/Shooting.h"
#include "enemies/EnemyAutoDash.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody2D.h"
#include "player/Dash.h"

namespace leapling {

namespace {

// The wall ray reaches this far past half the enemy's width.
constexpr float kWallMargin = 0.5f;
// The ledge ray starts this far ahead of the pivot and reaches as far down.
constexpr float kLedgeLookAhead = 1.0f;
constexpr float kLedgeDepth = 1.0f;
// A stomped enemy lies flat this long before it goes.
constexpr float kSmashedLifetime = 3.0f;

}  // namespace

void Enemy::Reflect(TypeBuilder<Enemy>& type) {
    type.Field("autoMove", &Enemy::autoMove)
        .Field("followPlayer", &Enemy::followPlayer)
        .Field("detectEdge", &Enemy::detectEdge)
        .Field("canBeSmashed", &Enemy::canBeSmashed)
        .Field("movementSpeed", &Enemy::movementSpeed)
        .Field("collisionDetectionLayerMask", &Enemy::collisionDetectionLayerMask)
        .Field("groundDistance", &Enemy::groundDistance)
        .State("player", &Enemy::player)
        .State("rb", &Enemy::rb_)
        .Method("Smash", &Enemy::Smash);
}

void Enemy::OnStart() {
    rb_ = GetComponent<Rigidbody2D>();
    layerMask_ =
        GetEngine().GetPhysics().LayerMask(*this, collisionDetectionLayerMask, "Enemy.collisionDetectionLayerMask");
}

void Enemy::OnFrame() {
    if (followPlayer && player) {
        Face(player->GetTransform().Position().x >= GetTransform().Position().x);
        // At a ledge the chase leaves the body as it is: it neither steps off on purpose nor brakes.
        if (detectEdge && ReachEdge()) return;
        WalkAhead();
    } else if (autoMove) {
        WalkAhead();
        // Both looked for the way it walks; each turn reads the facing again, so a wall and a ledge found in the
        // same frame cancel out and the enemy keeps its direction.
        const bool wall = HitWall();
        const bool ledge = detectEdge && ReachEdge();
        if (wall) TurnAround();
        if (ledge) TurnAround();
    }
}

void Enemy::Face(bool right) { GetTransform().SetEulerAngles({0.0f, right ? 0.0f : 180.0f, 0.0f}); }

void Enemy::TurnAround() { Face(GetTransform().EulerAngles().y != 0.0f); }

void Enemy::WalkAhead() {
    if (!rb_) return;
    rb_->SetVelocity({FacingX() * movementSpeed, rb_->Velocity().y});
}

float Enemy::FacingX() const { return GetTransform().Right().x; }

bool Enemy::HitsSomethingElse(const std::vector<RaycastHit>& hits) const {
    const Transform& self = GetTransform();
    for (const RaycastHit& hit : hits) {
        const Transform& other = hit.object->GetTransform();
        if (&other != &self && other.Parent() != &self) return true;
    }
    return false;
}

bool Enemy::IsGrounded() const {
    const Vector3 position = GetTransform().Position();
    return HitsSomethingElse(
        GetEngine().GetPhysics().RaycastAll({position.x, position.y}, {0.0f, -1.0f}, groundDistance, layerMask_));
}

bool Enemy::HitWall() const {
    Collider2D* collider = GetObject().GetComponentInChildren<Collider2D>();
    if (collider == nullptr) return false;
    const Vector3 position = GetTransform().Position();
    const Vector3 right = GetTransform().Right();
    const float length = collider->Bounds().size.x * 0.5f + kWallMargin;
    return HitsSomethingElse(
        GetEngine().GetPhysics().RaycastAll({position.x, position.y}, {right.x, right.y}, length, layerMask_));
}

bool Enemy::ReachEdge() const {
    if (!IsGrounded()) return false;
    const Vector3 position = GetTransform().Position();
    const Vector3 right = GetTransform().Right();
    const Vector2 ahead{position.x + right.x * kLedgeLookAhead, position.y + right.y * kLedgeLookAhead};
    return !GetEngine().GetPhysics().Raycast(ahead, {0.0f, -1.0f}, kLedgeDepth, layerMask_).has_value();
}

void Enemy::Smash() {
    if (!canBeSmashed) return;
    SceneObject& self = GetObject();
    if (EnemyAutoDash* dasher = self.GetComponent<EnemyAutoDash>()) {
        dasher->StopAllRoutines();
        dasher->SetEnabled(false);
    }
    // A dashing enemy shoots off once more as it is flattened.
    if (Dash* dash = self.GetComponent<Dash>()) {
        dash->StopAllRoutines();
        dash->UseDash();
    }
    if (rb_) {
        rb_->SetVelocity({});
        rb_->gravityScale = 0.0f;
    }
    if (Animator* animator = self.GetComponentInChildren<Animator>()) animator->SetTrigger("Smash");
    for (Collider2D* collider : self.GetComponentsInChildren<Collider2D>()) collider->SetEnabled(false);
    SetEnabled(false);
    GetEngine().GetWorld().Destroy(self, kSmashedLifetime);
    if (Shooting* turret = self.GetComponent<Shooting>()) turret->SetEnabled(false);
    if (AudioSource* sound = self.GetComponentInChildren<AudioSource>()) sound->volume = 0.0f;
}

}  // namespace leapling
