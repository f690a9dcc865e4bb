/*
 * Runs a dash as a set of routines around the `dashing` flag: one times it, one holds back the
 * early end and a chain drops after-images, while OnFrame rewrites the sideways speed for as long
 * as the flag is set. Time running out and a blocked body both lead to EndDash, the one place that
 * undoes what the start changed.
 */
#include "player/Dash.h"

#include "engine/animation/Animator.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"

namespace leapling {

namespace {

// Slower than this, in units per second, a dash counts as blocked.
constexpr float kBlockedSpeed = 0.1f;
// After-images vanish this many seconds of game time after they appear.
constexpr float kAfterImageLifetime = 1.5f;

}  // namespace

void Dash::Reflect(TypeBuilder<Dash>& type) {
    type.Field("dashTime", &Dash::dashTime)
        .Field("dashSpeed", &Dash::dashSpeed)
        .Field("inputName", &Dash::inputName)
        .Field("trailInterval", &Dash::trailInterval)
        .Field("minCooldownToStop", &Dash::minCooldownToStop)
        .Field("trailAnimatorController", &Dash::trailAnimatorController)
        .Field("dashing", &Dash::dashing)
        .State("rb", &Dash::rb_)
        .State("sr", &Dash::sr_)
        .State("canStopTrails", &Dash::canStopTrails_)
        .Method("UseDash", &Dash::UseDash);
}

void Dash::OnStart() {
    rb_ = &RequireComponent<Rigidbody2D>("Rigidbody2D");
    for (SpriteRenderer* renderer : GetObject().GetComponentsInChildren<SpriteRenderer>()) {
        // Disabled renderers are passed over, so the choice is fixed by what is enabled at
        // start-up.
        if (renderer->IsEnabled()) {
            sr_ = renderer;
            break;
        }
    }
    if (!sr_) {
        throw ContentError("", GetObject().Name(), "Dash", "needs an active SpriteRenderer on it or under it");
    }
}

void Dash::OnFrame() {
    // Only keyboard and gamepad dash; the on-screen controls have no say here.
    if (!inputName.empty() && GetEngine().GetInput().ButtonDown(inputName)) UseDash();
    if (!dashing || !rb_) return;
    const Vector2 velocity = rb_->Velocity();
    // The velocity is read before this frame's write, so it shows what physics left of the last
    // one. The whole length counts: a body pressed to a wall but falling at 5 units per second is
    // not blocked. The cooldown keeps a dash from a standstill from ending at once.
    if (canStopTrails_ && velocity.Length() < kBlockedSpeed) {
        EndDash();
        return;
    }
    // Read every frame, so a sprite that flips during the dash turns it round. The vertical speed
    // is kept.
    const bool left = sr_ && sr_->flipX;
    rb_->SetVelocity({left ? -dashSpeed : dashSpeed, velocity.y});
}

void Dash::UseDash() {
    StartRoutine(UseDashCoroutine());
    StartRoutine(StartMinCooldownToStop());
}

Routine Dash::UseDashCoroutine() {
    dashing = true;
    StartRoutine(LeaveTrail(trailInterval));
    SetPlayerControl(false);
    co_await WaitSeconds{dashTime};
    EndDash();
}

void Dash::EndDash() {
    SetPlayerControl(true);
    // Without this the body would leave the dash still moving at dash speed.
    if (rb_) rb_->SetVelocity({0.0f, rb_->Velocity().y});
    // The after-image chain, the early-end cooldown and any later dash end here too: a dash is never extended.
    StopAllRoutines();
    dashing = false;
}

void Dash::SetPlayerControl(bool on) {
    // An owner without PlayerMovement, such as an enemy, is left as it is.
    if (PlayerMovement* player = GetComponent<PlayerMovement>()) player->SetEnabled(on);
}

Routine Dash::StartMinCooldownToStop() {
    // When the dash ends before this wait does, the flag stays false, which is also how the next
    // dash begins.
    canStopTrails_ = false;
    co_await WaitSeconds{minCooldownToStop};
    canStopTrails_ = true;
}

Routine Dash::LeaveTrail(float interval) {
    if (sr_) {
        World& world = GetEngine().GetWorld();
        SceneObject& image = world.CreateObject("AfterImage");
        Transform& owner = GetTransform();
        image.GetTransform().SetPosition(owner.Position());
        image.GetTransform().SetRotation(owner.Rotation());
        image.GetTransform().SetLocalScale(owner.LocalScale());
        auto& picture = image.AddComponent<SpriteRenderer>();
        picture.sprite = sr_->sprite;
        picture.flipX = sr_->flipX;
        // Just behind the owner, so the trail never covers it.
        picture.sortingOrder = sr_->sortingOrder - 1;
        image.AddComponent<Animator>().SetController(trailAnimatorController);
        // The world holds this timer, not a routine of the dash, so images still vanish after
        // EndDash has stopped the chain.
        world.Destroy(image, kAfterImageLifetime);
    }
    co_await WaitSeconds{interval};
    // Each link makes one image and hands over to a new routine; stopping all routines is the only
    // way out.
    StartRoutine(LeaveTrail(interval));
}

}  // namespace leapling
