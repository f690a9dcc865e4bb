/*
 * Runs the dash cycle from two ticks: the physics step decides when the next dash starts, and the
 * frame step only sets the scale from the current speed. The routine started by the physics step
 * reports back through delaying_, which gates the next turn together with the speed and the Dash
 * component's own flag.
 */
#include "enemies/EnemyAutoDash.h"

#include "audio/AudioManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Dash.h"

#include <algorithm>

namespace leapling {

namespace {

// Slower than this, in units per second, the enemy is at rest.
constexpr float kRestSpeed = 0.1f;
// Seconds of game time between turning round and dashing off.
constexpr float kDashDelay = 0.5f;
constexpr Vector3 kUnitScale{1.0f, 1.0f, 1.0f};

}  // namespace

void EnemyAutoDash::Reflect(TypeBuilder<EnemyAutoDash>& type) {
    type.Field("lookingRight", &EnemyAutoDash::lookingRight)
        .Field("dashingScale", &EnemyAutoDash::dashingScale)
        .Field("scalingFactor", &EnemyAutoDash::scalingFactor)
        .State("rb", &EnemyAutoDash::rb_)
        .State("dash", &EnemyAutoDash::dash_)
        .State("delaying", &EnemyAutoDash::delaying_);
}

void EnemyAutoDash::OnStart() {
    rb_ = &RequireComponent<Rigidbody2D>("Rigidbody2D");
    dash_ = &RequireComponent<leapling::Dash>("Dash");
}

void EnemyAutoDash::OnFrame() {
    // At speed 10 with a scalingFactor of 0.05 the stretch is 0.5, halfway from unit scale to
    // dashingScale.
    const float stretch = std::clamp(rb_->Velocity().Length() * scalingFactor, 0.0f, 1.0f);
    GetTransform().SetLocalScale(kUnitScale + (dashingScale - kUnitScale) * stretch);
}

void EnemyAutoDash::OnPhysicsStep() {
    // Without delaying_ the resting enemy would turn again and restart the wait on each physics
    // step, so no dash would begin.
    if (rb_->Velocity().Length() >= kRestSpeed || dash_->dashing || delaying_) return;
    lookingRight = !lookingRight;
    if (SpriteRenderer* sprite = GetObject().GetComponentInChildren<SpriteRenderer>()) sprite->flipX = !lookingRight;
    StopAllRoutines();
    StartRoutine(Dash());
}

Routine EnemyAutoDash::Dash() {
    delaying_ = true;
    co_await WaitSeconds{kDashDelay};
    delaying_ = false;
    if (dash_) dash_->UseDash();
    if (AudioManager::instance) AudioManager::instance->PlaySound("Ghost_Dash", GetTransform().Position());
}

}  // namespace leapling
