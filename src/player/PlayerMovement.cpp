/*
 * Runs the player's control loop in two halves that share the contact flags, the jump requests and
 * the sideways push in `customHorizontalForce`. The frame update refreshes the contacts, turns
 * input into horizontal velocity and jump requests, drives the animators and collects stomps. The
 * physics step then carries out those requests and adds the push and a platform's speed on top of
 * the velocity the frame left. Both halves stop early while `allowedToMove` is false, so anything
 * that must still work without control comes before that check.
 */
#include "player/PlayerMovement.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "elements/ElementTags.h"
#include "elements/ReactToJumper.h"
#include "elements/ReactToWater.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Interpolation.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/UserInterface.h"

#include <algorithm>
#include <optional>

namespace leapling {

namespace {

constexpr int kLandingVibrationMs = 20;

}  // namespace

void PlayerMovement::Reflect(TypeBuilder<PlayerMovement>& type) {
    type.SingleInstance();
    type.Field("speed", &PlayerMovement::speed)
        .Field("underwaterSpeed", &PlayerMovement::underwaterSpeed)
        .Field("jumpForce", &PlayerMovement::jumpForce)
        .Field("jumpOrbForce", &PlayerMovement::jumpOrbForce)
        .Field("underwaterJumpForce", &PlayerMovement::underwaterJumpForce)
        .Field("enemySmashJumpForce", &PlayerMovement::enemySmashJumpForce)
        .Field("bossSmashJumpForce", &PlayerMovement::bossSmashJumpForce)
        .Field("respawnTime", &PlayerMovement::respawnTime)
        .Field("fallLimit", &PlayerMovement::fallLimit)
        .Field("horizontalForceDecreaseSpeed", &PlayerMovement::horizontalForceDecreaseSpeed)
        .Field("groundLayerMask", &PlayerMovement::groundLayerMask)
        .Field("groundDistance", &PlayerMovement::groundDistance)
        .Field("groundRaycasts", &PlayerMovement::groundRaycasts)
        .Field("wallLayerMask", &PlayerMovement::wallLayerMask)
        .Field("wallJumpDrag", &PlayerMovement::wallJumpDrag)
        .Field("wallJumpForce", &PlayerMovement::wallJumpForce)
        .Field("walljumpCooldown", &PlayerMovement::walljumpCooldown)
        .Field("jumpCooldown", &PlayerMovement::jumpCooldown)
        .Field("jumpParticleName", &PlayerMovement::jumpParticleName)
        .Field("deathParticleName", &PlayerMovement::deathParticleName)
        .Field("jumpFlag", &PlayerMovement::jumpFlag)
        .Field("inputVector", &PlayerMovement::inputVector)
        .Field("underwater", &PlayerMovement::underwater)
        .Field("customHorizontalForce", &PlayerMovement::customHorizontalForce)
        .Field("allowedToMove", &PlayerMovement::allowedToMove)
        .Field("immortal", &PlayerMovement::immortal)
        .State("rb", &PlayerMovement::rb_)
        .State("renderersToFlip", &PlayerMovement::renderersToFlip_)
        .State("animators", &PlayerMovement::animators_)
        .State("mainCollider", &PlayerMovement::mainCollider_)
        .State("groundObjects", &PlayerMovement::groundObjects_)
        .State("hitLeftWall", &PlayerMovement::hitLeftWall_)
        .State("hitRightWall", &PlayerMovement::hitRightWall_)
        .State("isGrounded", &PlayerMovement::isGrounded_)
        .State("wasGrounded", &PlayerMovement::wasGrounded_)
        .State("wallJumpFlag", &PlayerMovement::wallJumpFlag_)
        .State("grabWall", &PlayerMovement::grabWall_)
        .State("canJump", &PlayerMovement::canJump_)
        .State("canDoLeftWallJump", &PlayerMovement::canDoLeftWallJump_)
        .State("canDoRightWallJump", &PlayerMovement::canDoRightWallJump_)
        .State("enemySmashForce", &PlayerMovement::enemySmashForce_)
        .State("respawning", &PlayerMovement::respawning_)
        .State("platformToFollow", &PlayerMovement::platformToFollow_);
}

void PlayerMovement::OnStart() {
    SceneObject& object = GetObject();
    PhysicsWorld& physics = GetEngine().GetPhysics();
    groundMask_ = physics.LayerMask(*this, groundLayerMask, "PlayerMovement.groundLayerMask");
    wallMask_ = physics.LayerMask(*this, wallLayerMask, "PlayerMovement.wallLayerMask");

    rb_ = &RequireComponent<Rigidbody2D>("Rigidbody2D");
    // Both lists are filled once, here; `WallJump` and `Die` search the children again instead of
    // using them.
    for (Animator* animator : object.GetComponentsInChildren<Animator>()) animators_.emplace_back(animator);
    for (SpriteRenderer* renderer : object.GetComponentsInChildren<SpriteRenderer>()) {
        renderersToFlip_.emplace_back(renderer);
    }
    mainCollider_ = &RequireComponent<Collider2D>("collider");
    jumperReaction_ = &RequireComponent<ReactToJumper>("ReactToJumper");
    waterReaction_ = &RequireComponent<ReactToWater>("ReactToWater");

    // The hub sets the scene up before `instance` is assigned, so code run by that call does not
    // yet find this player through `instance`.
    if (UserInterface::instance) UserInterface::instance->SceneSetup();
    instance = this;
}

void PlayerMovement::OnFrame() {
    UpdateCollisionDetection();
    if (isGrounded_) {
        // Touching the ground ends both wall-jump cooldowns early, even while their delay routines
        // are still waiting.
        canDoLeftWallJump_ = true;
        canDoRightWallJump_ = true;
    }
    NoteGroundAndWall();
    // Without control `wasGrounded_` keeps its old value and the push does not fade. A landing
    // made in that time is handled on the first frame control returns, if the player still stands.
    if (!allowedToMove) {
        KeepStandingAnimationCurrent();
        return;
    }

    ReadInput();
    if (!respawning_) {
        // Only x is replaced, so falling and jumping speed carry on. This also wipes any push from
        // the last physics step, which is why the push is kept in its own field and added again
        // there.
        rb_->SetVelocity({inputVector.x * (underwater ? underwaterSpeed : speed), rb_->Velocity().y});
    }
    ReadJumpButton();
    // While game time stands still the sprite keeps its side, though input is still read.
    if (GetEngine().GetTime().TimeScale() != 0.0f) UpdateFacing();
    UpdateAnimationParameters();
    if (!wasGrounded_ && isGrounded_) Land();

    wasGrounded_ = isGrounded_;
    // The push loses a share of what is left: at a decrease speed of 5 and a frame of 0.02 s, a
    // push of 10 becomes 9, then 8.1.
    customHorizontalForce =
        Lerp(customHorizontalForce, 0.0f, horizontalForceDecreaseSpeed * GetEngine().GetTime().DeltaTime());
    // Stomps come after `Land`, which clears the push; the other way round, landing on a boss
    // would erase the sideways push `StompBoss` has just set.
    StompGroundObjects();
}

void PlayerMovement::OnPhysicsStep() {
    // How far the body falls in this step at its present speed: at -10 units per second and a step
    // of 0.02 s it is 0.2. A rising body gives 0.
    landingReach_ = std::max(0.0f, -rb_->Velocity().y) * GetEngine().GetTime().FixedDeltaTime();
    UpdateCollisionDetection();
    // Checked before `allowedToMove`, so a fall out of the level still kills a player whose
    // controls are off.
    DieOnFallingOutOfTheLevel();
    if (!allowedToMove) {
        KeepStandingAnimationCurrent();
        return;
    }
    TryGroundJump();
    UpdateDragAndWallJump();
    // The bounce zeroes the whole velocity, so it must come before the push is added below; a boss
    // stomp sets both, and the sideways part would be lost otherwise.
    ApplyStompBounce();
    CrackBlocksUnderfoot();

    // Running left at 4 with a push of 6 to the right gives a velocity of 2 to the right.
    if (customHorizontalForce != 0.0f) {
        const Vector2 velocity = rb_->Velocity();
        rb_->SetVelocity({velocity.x + customHorizontalForce, velocity.y});
    }
    // A push into a wall the body already touches ends at once, but the step's share stays in the velocity.
    if ((customHorizontalForce > 0.0f && HitRightWall()) || (customHorizontalForce < 0.0f && HitLeftWall())) {
        customHorizontalForce = 0.0f;
    }

    // Being inside a platform's volume is not enough: a player jumping within it is not carried.
    // Only the sideways speed is added, so a run of 5 on a platform moving at -2 becomes 3.
    if (platformToFollow_ && isGrounded_ && IsOnTopOf(ElementTags::MovingPlatform)) {
        rb_->SetVelocity(rb_->Velocity() + Vector2{platformToFollow_->Velocity().x, 0.0f});
    }
}

void PlayerMovement::OnLateFrame() { UpdateCollisionDetection(); }

// Unlike `UpdateAnimationParameters` this reaches switched-off animators too. It leaves "WallJump"
// and "Falling" at their last values.
void PlayerMovement::KeepStandingAnimationCurrent() {
    for (const Ref<Animator>& animator : animators_) {
        if (!animator) continue;
        animator->SetBool("Walking", false);
        animator->SetBool("Grounded", isGrounded_);
    }
}

void PlayerMovement::ReadInput() {
    Input& input = GetEngine().GetInput();
    // A finger on the screen hands control to the on-screen controls, whatever keyboard and gamepad do.
    if (!input.Touches().empty()) {
        const VirtualInput& touch = input.Virtual();
        inputVector = {touch.Axis("Horizontal"), touch.Axis("Vertical")};
        return;
    }
    inputVector = {input.Axis("Horizontal"), input.Axis("Vertical")};
    // The arrow axes count only when both main axes are exactly zero; a slight vertical tilt is
    // enough to shut them out.
    if (inputVector.x == 0.0f && inputVector.y == 0.0f) {
        inputVector = {input.Axis("HorizontalArrows"), input.Axis("VerticalArrows")};
    }
}

// With no horizontal input and no wall the last facing stays. `WallJump` gets the wall's side from
// the first renderer's `flipX`, so a changed order of these rules would also change which way the
// player is thrown.
void PlayerMovement::UpdateFacing() {
    // Mirrored faces left. A wall beats the input, and the right wall wins over the left one.
    std::optional<bool> mirrored;
    if (inputVector.x > 0.0f) mirrored = false;
    if (inputVector.x < 0.0f) mirrored = true;
    if (hitLeftWall_) mirrored = true;
    if (hitRightWall_) mirrored = false;
    if (!mirrored) return;
    for (const Ref<SpriteRenderer>& renderer : renderersToFlip_) {
        if (renderer) renderer->flipX = *mirrored;
    }
}

void PlayerMovement::UpdateAnimationParameters() {
    // Only the skin on show is told: an animator switched on again starts over from its defaults anyway.
    for (const Ref<Animator>& animator : animators_) {
        if (animator && animator->IsActiveAndEnabled()) {
            UpdateAnimator(*animator, inputVector.x != 0.0f, isGrounded_, grabWall_, rb_->Velocity().y);
        }
    }
}

void PlayerMovement::UpdateAnimator(Animator& animator, bool walking, bool grounded, bool onWall,
                                    float verticalVelocity) {
    animator.SetBool("Walking", walking);
    animator.SetBool("Grounded", grounded);
    animator.SetBool("WallJump", onWall);
    animator.SetBool("Falling", verticalVelocity < 0.0f && !grounded);
    // Covers rises that no jump started, such as a stomp bounce or an orb. The state check keeps
    // the trigger from being set again on each frame of the rise while that state plays.
    if (!grounded && verticalVelocity > 0.0f && animator.CurrentStateName(0) != "Skin0_JumpStart") {
        animator.SetTrigger("JumpStart");
    }
}

// Runs once per landing, because `OnFrame` updates `wasGrounded_` right after it.
void PlayerMovement::Land() {
    AudioManager::Play("Collision");
    ParticleManager::SpawnAt(jumpParticleName, GetTransform());
    if (UserInterface::instance) UserInterface::instance->Vibrate(kLandingVibrationMs);
    // A push carries on across a landing only onto a moving platform.
    if (!IsOnTopOf(ElementTags::MovingPlatform)) customHorizontalForce = 0.0f;
}

}  // namespace leapling
