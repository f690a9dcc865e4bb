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
#include "shell/UserInterface.h"

#include <utility>

namespace leapling {

namespace {

// A released jump button (or a wall-jump press) still counts for this long: a jump pressed just before landing
// or just before reaching the wall is not lost.
constexpr float kJumpBufferSeconds = 0.1f;
// Forgiving jumps: a jump pressed up to five frames at 60 per second after walking off a ledge, and a wall jump up
// to four frames after leaving the wall, still count (a hair more, for the sums of frame times).
constexpr double kCoyoteSeconds = 5.0 / 60.0 + 1.0e-4;
constexpr double kWallGraceSeconds = 4.0 / 60.0 + 1.0e-4;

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

    const double now = GetEngine().GetTime().GameTime();
    if (pressed && !isGrounded_ && ForgivingJumps() && now - lastGroundedTime_ <= kCoyoteSeconds) {
        coyotePressTime_ = now;
    }

    // A wall jump needs a fresh press in the air beside a wall whose side is not cooling down. Jumping off one
    // side frees the other at once, so a shaft can be climbed wall to wall. Forgiving jumps keep the wall just
    // left for a few frames.
    bool leftWall = hitLeftWall_;
    bool rightWall = hitRightWall_;
    if (!leftWall && !rightWall && LeftWallJustNow()) {
        leftWall = lastWallSide_ < 0.0f;
        rightWall = lastWallSide_ > 0.0f;
    }
    const bool wallReady = (leftWall && canDoLeftWallJump_) || (rightWall && canDoRightWallJump_);
    if (!isGrounded_ && wallReady && pressed) {
        wallJumpFlag_ = true;
        if (ForgivingJumps()) graceWallSide_ = rightWall ? 1.0f : -1.0f;
        if (leftWall) {
            StartRoutine(DelayLeftWallJump());
            canDoRightWallJump_ = true;
        }
        if (rightWall) {
            StartRoutine(DelayRightWallJump());
            canDoLeftWallJump_ = true;
        }
        StopRoutine(resetWallJumpFlagRoutine_);
        resetWallJumpFlagRoutine_ = StartRoutine(ResetWallJumpFlag());
    }

    grabWall_ = (hitLeftWall_ || hitRightWall_) && !isGrounded_;
    if (grabWall_) {
        lastWallTime_ = now;
        // The right wall wins when both are touched, as the facing does.
        lastWallSide_ = hitRightWall_ ? 1.0f : -1.0f;
    }
}

bool PlayerMovement::ForgivingJumps() const {
    return UserInterface::instance && UserInterface::instance->ForgivingJumps();
}

bool PlayerMovement::LeftWallJustNow() const {
    return ForgivingJumps() && !isGrounded_ && GetEngine().GetTime().GameTime() - lastWallTime_ <= kWallGraceSeconds;
}

void PlayerMovement::NoteGroundAndWall() {
    if (!isGrounded_) return;
    // Standing, walking or falling onto the ground: a jump's own rise opens no grace.
    if (rb_->Velocity().y <= 0.0f) lastGroundedTime_ = GetEngine().GetTime().GameTime();
    lastWallTime_ = -1.0e9;
    graceWallSide_ = 0.0f;
}

void PlayerMovement::TryGroundJump() {
    // The ground must be there in this very step, unless a forgiving press came just after leaving it. A pad
    // underfoot or a pending pad throw launches the player instead.
    const bool graced =
        GetEngine().GetTime().GameTime() - std::exchange(coyotePressTime_, -1.0e9) <= kJumpBufferSeconds;
    if (!canJump_ || !jumpFlag || !(isGrounded_ || underwater || graced) || IsOnTopOf(ElementTags::Jumper)) return;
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
        // Just off a wall, forgiving jumps still push away from the side it was on.
        if (!underwater && !isGrounded_ && wallJumpFlag_ && graceWallSide_ != 0.0f) WallJump(graceWallSide_ < 0.0f);
        return;
    }
    rb_->drag = defaultDrag;
    if (isGrounded_) return;
    // The wall slows the player only on the way down.
    rb_->drag = rb_->Velocity().y < 0.0f ? wallJumpDrag : defaultDrag;
    // The player faces the wall it clings to, so the push goes the other way.
    if (wallJumpFlag_) {
        WallJump(!renderersToFlip_.empty() && renderersToFlip_.front() && renderersToFlip_.front()->flipX);
    }
}

void PlayerMovement::WallJump(bool wallOnLeft) {
    rb_->SetVelocity({rb_->Velocity().x, 0.0f});
    rb_->AddForce({0.0f, jumpForce});
    wallJumpFlag_ = false;
    graceWallSide_ = 0.0f;
    customHorizontalForce = wallOnLeft ? wallJumpForce : -wallJumpForce;
    ParticleManager::SpawnAt(wallOnLeft ? "WallJumpL" : "WallJumpR", GetTransform());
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
