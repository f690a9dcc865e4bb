// Ground, underwater and wall jumps: the frame update turns the button into requests, the physics step takes them.

#include "player/PlayerMovement.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "elements/ElementTags.h"
#include "elements/ReactToJumper.h"
#include "elements/ReactToWater.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace leapling {

namespace {

// A released jump button (or a wall-jump press) still counts for this long: a jump pressed just before landing
// or just before reaching the wall is not lost.
constexpr float kJumpBufferSeconds = 0.1f;

}  // namespace

void PlayerMovement::ReadJumpButton() {
    Input& input = GetEngine().GetInput();
    const VirtualInput& touch = input.Virtual();
    // Each counts when either the on-screen controls or a keyboard or gamepad report it.
    const bool held = input.ButtonHeld("Jump") || touch.ButtonHeld("Jump");
    const bool pressed = input.ButtonDown("Jump") || touch.ButtonDown("Jump");
    const bool released = input.ButtonUp("Jump") || touch.ButtonUp("Jump");

    // Holding keeps asking for a jump; the request outlives a release by the buffer time.
    if (held) jumpFlag = true;
    if (released) {
        StopRoutine(resetJumpFlagRoutine_);
        resetJumpFlagRoutine_ = StartRoutine(ResetJumpFlag());
    }

    // A wall jump needs a fresh press in the air beside a wall whose side is not cooling down. Jumping off one
    // side frees the other at once, so a shaft can be climbed wall to wall.
    const bool wallReady = (hitLeftWall_ && canDoLeftWallJump_) || (hitRightWall_ && canDoRightWallJump_);
    if (!isGrounded_ && wallReady && pressed) {
        wallJumpFlag_ = true;
        if (hitLeftWall_) {
            StartRoutine(DelayLeftWallJump());
            canDoRightWallJump_ = true;
        }
        if (hitRightWall_) {
            StartRoutine(DelayRightWallJump());
            canDoLeftWallJump_ = true;
        }
        StopRoutine(resetWallJumpFlagRoutine_);
        resetWallJumpFlagRoutine_ = StartRoutine(ResetWallJumpFlag());
    }

    grabWall_ = (hitLeftWall_ || hitRightWall_) && !isGrounded_;
}

void PlayerMovement::TryGroundJump() {
    // No grace after leaving a ledge: the ground must be there in this very step. A pad underfoot or a pending
    // pad throw launches the player instead.
    if (!canJump_ || !jumpFlag || !(isGrounded_ || underwater) || IsOnTopOf(ElementTags::Jumper)) return;
    if (jumperReaction_ && jumperReaction_->forceToApply.Length() != 0.0f) return;

    rb_->SetVelocity({rb_->Velocity().x, 0.0f});
    rb_->AddForce({0.0f, underwater ? underwaterJumpForce : jumpForce});
    jumpFlag = false;
    ParticleManager::SpawnAt(jumpParticleName, GetTransform());
    AudioManager::Play("Jump");
    for (const Ref<Animator>& animator : animators_) {
        if (animator) animator->SetTrigger("JumpStart");
    }
    StartRoutine(DelayJump());
}

void PlayerMovement::UpdateDragAndWallJump() {
    const float defaultDrag = waterReaction_ ? waterReaction_->defaultDrag : rb_->drag;
    const float underwaterDrag = waterReaction_ ? waterReaction_->underwaterDrag : rb_->drag;
    if (!grabWall_ || underwater) {
        // Under water the player never wall-jumps.
        rb_->drag = underwater ? underwaterDrag : defaultDrag;
        return;
    }
    rb_->drag = defaultDrag;
    if (isGrounded_) return;
    // The wall slows the player only on the way down.
    rb_->drag = rb_->Velocity().y < 0.0f ? wallJumpDrag : defaultDrag;
    if (wallJumpFlag_) WallJump();
}

void PlayerMovement::WallJump() {
    rb_->SetVelocity({rb_->Velocity().x, 0.0f});
    rb_->AddForce({0.0f, jumpForce});
    wallJumpFlag_ = false;
    // The player faces the wall it clings to, so the push goes the other way.
    const bool facingLeft = !renderersToFlip_.empty() && renderersToFlip_.front() && renderersToFlip_.front()->flipX;
    customHorizontalForce = facingLeft ? wallJumpForce : -wallJumpForce;
    ParticleManager::SpawnAt(facingLeft ? "WallJumpL" : "WallJumpR", GetTransform());
    AudioManager::Play("WallJump");
    // Skins switched on since start-up take the trigger too.
    for (Animator* animator : GetObject().GetComponentsInChildren<Animator>()) {
        if (animator->IsActiveAndEnabled()) animator->SetTrigger("JumpStart");
    }
}

Routine PlayerMovement::DelayJump() { return HoldFalseFor(&PlayerMovement::canJump_, jumpCooldown); }

Routine PlayerMovement::ResetJumpFlag() { return ClearAfter(&PlayerMovement::jumpFlag, kJumpBufferSeconds); }

Routine PlayerMovement::DelayLeftWallJump() {
    return HoldFalseFor(&PlayerMovement::canDoLeftWallJump_, walljumpCooldown);
}

Routine PlayerMovement::DelayRightWallJump() {
    return HoldFalseFor(&PlayerMovement::canDoRightWallJump_, walljumpCooldown);
}

Routine PlayerMovement::ResetWallJumpFlag() { return ClearAfter(&PlayerMovement::wallJumpFlag_, kJumpBufferSeconds); }

Routine PlayerMovement::HoldFalseFor(bool PlayerMovement::*flag, float seconds) {
    this->*flag = false;
    co_await WaitSeconds{seconds};
    this->*flag = true;
}

Routine PlayerMovement::ClearAfter(bool PlayerMovement::*flag, float seconds) {
    co_await WaitSeconds{seconds};
    this->*flag = false;
}

}  // namespace leapling
