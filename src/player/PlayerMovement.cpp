#include "player/PlayerMovement.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "elements/ReactToJumper.h"
#include "elements/ReactToWater.h"
#include "engine/content/ContentError.h"
#include "engine/core/Engine.h"
#include "engine/math/Interpolation.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/animation/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "shell/UserInterface.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace leapling {

namespace {

// Ground rays start this far below the collider's centre, as a fraction of its height: 0.2 of the height above
// its bottom, so a ray never starts under a floor the feet have sunk into.
constexpr float kGroundRayStart = -0.6f * 0.5f;
// The ground rays spread over this share of the collider's width.
constexpr float kGroundRaySpread = 0.95f;
// Wall rays reach this far past the collider's side (for a collider centred on the pivot).
constexpr float kWallReach = 0.05f;
constexpr int kLandingVibrationMs = 20;
// A released jump button (or a wall-jump press) still counts for this long: a jump pressed just before landing
// or just before reaching the wall is not lost.
constexpr float kJumpBufferSeconds = 0.1f;

int ResolveMask(const PlayerMovement& player, const std::vector<std::string>& layerNames, const char* field) {
    try {
        return player.GetEngine().GetPhysics().LayerMask(layerNames);
    } catch (const std::invalid_argument& error) {
        throw ContentError("", player.GetObject().Name(), std::string("PlayerMovement.") + field, error.what());
    }
}

}  // namespace

void PlayerMovement::Reflect(TypeBuilder<PlayerMovement>& type) {
    type.Field("speed", &PlayerMovement::speed)
        .Field("underwaterSpeed", &PlayerMovement::underwaterSpeed)
        .Field("jumpForce", &PlayerMovement::jumpForce)
        .Field("jumpOrbForce", &PlayerMovement::jumpOrbForce)
        .Field("underwaterJumpForce", &PlayerMovement::underwaterJumpForce)
        .Field("enemySmashJumpForce", &PlayerMovement::enemySmashJumpForce)
        .Field("bossSmashJumpForce", &PlayerMovement::bossSmashJumpForce)
        .Field("respawnTime", &PlayerMovement::respawnTime)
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
        .State("rb", &PlayerMovement::rb)
        .State("renderersToFlip", &PlayerMovement::renderersToFlip)
        .State("animators", &PlayerMovement::animators)
        .State("mainCollider", &PlayerMovement::mainCollider)
        .State("groundObjects", &PlayerMovement::groundObjects)
        .State("hitLeftWall", &PlayerMovement::hitLeftWall)
        .State("hitRightWall", &PlayerMovement::hitRightWall)
        .State("isGrounded", &PlayerMovement::isGrounded)
        .State("wasGrounded", &PlayerMovement::wasGrounded)
        .State("wallJumpFlag", &PlayerMovement::wallJumpFlag)
        .State("grabWall", &PlayerMovement::grabWall)
        .State("canJump", &PlayerMovement::canJump)
        .State("canDoLeftWallJump", &PlayerMovement::canDoLeftWallJump)
        .State("canDoRightWallJump", &PlayerMovement::canDoRightWallJump)
        .State("enemySmashForce", &PlayerMovement::enemySmashForce)
        .State("respawning", &PlayerMovement::respawning)
        .State("platformToFollow", &PlayerMovement::platformToFollow);
}

void PlayerMovement::OnStart() {
    SceneObject& object = GetObject();
    groundMask_ = ResolveMask(*this, groundLayerMask, "groundLayerMask");
    wallMask_ = ResolveMask(*this, wallLayerMask, "wallLayerMask");

    rb = &RequireComponent<Rigidbody2D>("Rigidbody2D");
    for (Animator* animator : object.GetComponentsInChildren<Animator>()) animators.emplace_back(animator);
    for (SpriteRenderer* renderer : object.GetComponentsInChildren<SpriteRenderer>()) {
        renderersToFlip.emplace_back(renderer);
    }
    mainCollider = &RequireComponent<Collider2D>("collider");
    jumperReaction_ = &RequireComponent<ReactToJumper>("ReactToJumper");
    waterReaction_ = &RequireComponent<ReactToWater>("ReactToWater");

    if (UserInterface::instance) UserInterface::instance->SceneSetup();
    instance = this;
}

void PlayerMovement::OnFrame() {
    UpdateCollisionDetection();
    if (isGrounded) {
        canDoLeftWallJump = true;
        canDoRightWallJump = true;
    }
    if (!allowedToMove) {
        KeepStandingAnimationCurrent();
        return;
    }

    ReadInput();
    if (!respawning) {
        rb->SetVelocity({inputVector.x * (underwater ? underwaterSpeed : speed), rb->Velocity().y});
    }
    ReadJumpButton();
    if (GetEngine().GetTime().TimeScale() != 0.0f) UpdateFacing();
    UpdateAnimationParameters();
    if (!wasGrounded && isGrounded) Land();

    wasGrounded = isGrounded;
    customHorizontalForce =
        Lerp(customHorizontalForce, 0.0f, horizontalForceDecreaseSpeed * GetEngine().GetTime().DeltaTime());
    // Stomps on what lies underfoot come last.
}

void PlayerMovement::OnPhysicsStep() {
    UpdateCollisionDetection();
    if (!allowedToMove) {
        KeepStandingAnimationCurrent();
        return;
    }
    TryGroundJump();
    UpdateDragAndWallJump();
    // The stomp bounce and cracking blocks underfoot come here, in that order.

    if (customHorizontalForce != 0.0f) {
        const Vector2 velocity = rb->Velocity();
        rb->SetVelocity({velocity.x + customHorizontalForce, velocity.y});
    }
    // A push into a wall the body already touches ends at once, but the step's share stays in the velocity.
    if (customHorizontalForce > 0.0f && HitRightWall()) {
        customHorizontalForce = 0.0f;
    } else if (customHorizontalForce < 0.0f && HitLeftWall()) {
        customHorizontalForce = 0.0f;
    }

    if (platformToFollow && isGrounded && IsOnTopOf("MovingPlatform")) {
        rb->SetVelocity(rb->Velocity() + Vector2{platformToFollow->Velocity().x, 0.0f});
    }
}

void PlayerMovement::OnLateFrame() { UpdateCollisionDetection(); }

void PlayerMovement::OnOverlapBegin(Collider2D& other) {
    SceneObject& object = other.GetObject();
    // Coins and enemies noticing the player come first.
    if (object.GetComponent<CameraArea>() != nullptr && CameraBehaviour::instance) {
        CameraBehaviour::instance->AddArea(object);
    }
    // The level's goal comes here.
    if (object.CompareTag("MovingPlatform")) platformToFollow = object.GetComponent<Rigidbody2D>();
    // Waking the boss and jump orbs come last.
}

void PlayerMovement::OnOverlapEnd(Collider2D& other) {
    SceneObject& object = other.GetObject();
    // An enemy losing sight of the player comes first.
    if (object.GetComponent<CameraArea>() != nullptr && CameraBehaviour::instance) {
        CameraBehaviour::instance->RemoveArea(object);
    }
    // Leaving any platform's volume lets go of the one recorded, even while another one is still overlapped.
    if (object.CompareTag("MovingPlatform")) platformToFollow = nullptr;
}

void PlayerMovement::UpdateCollisionDetection() {
    groundObjects = GetGroundObjects();
    hitLeftWall = HitLeftWall();
    hitRightWall = HitRightWall();
    isGrounded = IsGrounded();
}

std::vector<Ref<SceneObject>> PlayerMovement::GetGroundObjects() {
    // The rays are spaced over n - 1 gaps: fewer than two rays see no ground at all.
    if (groundRaycasts < 2) return {};
    const Bounds2D bounds = mainCollider->Bounds();
    const float width = bounds.size.x;
    const float firstOffset = (width * -kGroundRaySpread) * 0.5f;
    const float spacing = width * kGroundRaySpread / static_cast<float>(groundRaycasts - 1);
    const float originY = bounds.centre.y + bounds.size.y * kGroundRayStart;

    std::vector<Ref<SceneObject>> found;
    PhysicsWorld& physics = GetEngine().GetPhysics();
    for (int i = 0; i < groundRaycasts; ++i) {
        const Vector2 origin{bounds.centre.x + firstOffset + spacing * static_cast<float>(i), originY};
        const std::optional<RaycastHit> hit = physics.Raycast(origin, {0.0f, -1.0f}, groundDistance, groundMask_);
        if (!hit) continue;
        const Ref<SceneObject> object = hit->object;
        if (std::find(found.begin(), found.end(), object) == found.end()) found.push_back(object);
    }
    return found;
}

bool PlayerMovement::IsOnTopOf(std::string_view objectTag) const {
    return std::any_of(groundObjects.begin(), groundObjects.end(),
                       [objectTag](const Ref<SceneObject>& object) { return object && object->CompareTag(objectTag); });
}

bool PlayerMovement::IsGrounded() const {
    return !groundObjects.empty() && !IsOnTopOf("Death") && !IsOnTopOf("Enemy") && !IsOnTopOf("Boss") &&
           !IsOnTopOf("Jumper");
}

bool PlayerMovement::HitLeftWall() { return HitWall(-1.0f); }

bool PlayerMovement::HitRightWall() { return HitWall(1.0f); }

bool PlayerMovement::HitWall(float direction) {
    // From the pivot, not the collider's centre, so only a wall at the pivot's height counts.
    const Vector2 origin = GetTransform().Position().XY();
    const float length = 0.5f * mainCollider->Bounds().size.x + kWallReach;
    return GetEngine().GetPhysics().Raycast(origin, {direction, 0.0f}, length, wallMask_).has_value();
}

void PlayerMovement::KeepStandingAnimationCurrent() {
    for (const Ref<Animator>& animator : animators) {
        if (!animator) continue;
        animator->SetBool("Walking", false);
        animator->SetBool("Grounded", isGrounded);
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
    if (inputVector.x == 0.0f && inputVector.y == 0.0f) {
        inputVector = {input.Axis("HorizontalArrows"), input.Axis("VerticalArrows")};
    }
}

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
    const bool wallReady = (hitLeftWall && canDoLeftWallJump) || (hitRightWall && canDoRightWallJump);
    if (!isGrounded && wallReady && pressed) {
        wallJumpFlag = true;
        if (hitLeftWall) {
            StartRoutine(DelayLeftWallJump());
            canDoRightWallJump = true;
        }
        if (hitRightWall) {
            StartRoutine(DelayRightWallJump());
            canDoLeftWallJump = true;
        }
        StopRoutine(resetWallJumpFlagRoutine_);
        resetWallJumpFlagRoutine_ = StartRoutine(ResetWallJumpFlag());
    }

    grabWall = (hitLeftWall || hitRightWall) && !isGrounded;
}

void PlayerMovement::TryGroundJump() {
    // No grace after leaving a ledge: the ground must be there in this very step. A pad underfoot or a pending
    // pad throw launches the player instead.
    if (!canJump || !jumpFlag || !(isGrounded || underwater) || IsOnTopOf("Jumper")) return;
    if (jumperReaction_ && jumperReaction_->forceToApply.Length() != 0.0f) return;

    rb->SetVelocity({rb->Velocity().x, 0.0f});
    rb->AddForce({0.0f, underwater ? underwaterJumpForce : jumpForce});
    jumpFlag = false;
    ParticleManager::SpawnAt(jumpParticleName, GetTransform());
    AudioManager::Play("Jump");
    for (const Ref<Animator>& animator : animators) {
        if (animator) animator->SetTrigger("JumpStart");
    }
    StartRoutine(DelayJump());
}

void PlayerMovement::UpdateDragAndWallJump() {
    const float defaultDrag = waterReaction_ ? waterReaction_->defaultDrag : rb->drag;
    const float underwaterDrag = waterReaction_ ? waterReaction_->underwaterDrag : rb->drag;
    if (!grabWall || underwater) {
        // Under water the player never wall-jumps.
        rb->drag = underwater ? underwaterDrag : defaultDrag;
        return;
    }
    rb->drag = defaultDrag;
    if (isGrounded) return;
    // The wall slows the player only on the way down.
    rb->drag = rb->Velocity().y < 0.0f ? wallJumpDrag : defaultDrag;
    if (wallJumpFlag) WallJump();
}

void PlayerMovement::WallJump() {
    rb->SetVelocity({rb->Velocity().x, 0.0f});
    rb->AddForce({0.0f, jumpForce});
    wallJumpFlag = false;
    // The player faces the wall it clings to, so the push goes the other way.
    const bool facingLeft = !renderersToFlip.empty() && renderersToFlip.front() && renderersToFlip.front()->flipX;
    customHorizontalForce = facingLeft ? wallJumpForce : -wallJumpForce;
    ParticleManager::SpawnAt(facingLeft ? "WallJumpL" : "WallJumpR", GetTransform());
    AudioManager::Play("WallJump");
    // Skins switched on since start-up take the trigger too.
    for (Animator* animator : GetObject().GetComponentsInChildren<Animator>()) {
        if (animator->IsActiveAndEnabled()) animator->SetTrigger("JumpStart");
    }
}

void PlayerMovement::UpdateFacing() {
    // Mirrored faces left. A wall beats the input, and the right wall wins over the left one.
    std::optional<bool> mirrored;
    if (inputVector.x > 0.0f) mirrored = false;
    if (inputVector.x < 0.0f) mirrored = true;
    if (hitLeftWall) mirrored = true;
    if (hitRightWall) mirrored = false;
    if (!mirrored) return;
    for (const Ref<SpriteRenderer>& renderer : renderersToFlip) {
        if (renderer) renderer->flipX = *mirrored;
    }
}

void PlayerMovement::UpdateAnimationParameters() {
    const float verticalVelocity = rb->Velocity().y;
    for (const Ref<Animator>& animator : animators) {
        if (!animator) continue;
        animator->SetBool("Walking", inputVector.x != 0.0f);
        animator->SetBool("Grounded", isGrounded);
        animator->SetBool("WallJump", grabWall);
        animator->SetBool("Falling", verticalVelocity < 0.0f && !isGrounded);
        // Set again in every rising frame until the state machine has reached the jump's first state.
        if (!isGrounded && verticalVelocity > 0.0f && animator->CurrentStateName(0) != "Skin0_JumpStart") {
            animator->SetTrigger("JumpStart");
        }
    }
}

void PlayerMovement::Land() {
    AudioManager::Play("Collision");
    ParticleManager::SpawnAt(jumpParticleName, GetTransform());
    if (UserInterface::instance) UserInterface::instance->Vibrate(kLandingVibrationMs);
    // A push carries on across a landing only onto a moving platform.
    if (!IsOnTopOf("MovingPlatform")) customHorizontalForce = 0.0f;
}

Routine PlayerMovement::DelayJump() { return HoldFalseFor(&PlayerMovement::canJump, jumpCooldown); }

Routine PlayerMovement::ResetJumpFlag() { return ClearAfter(&PlayerMovement::jumpFlag, kJumpBufferSeconds); }

Routine PlayerMovement::DelayLeftWallJump() {
    return HoldFalseFor(&PlayerMovement::canDoLeftWallJump, walljumpCooldown);
}

Routine PlayerMovement::DelayRightWallJump() {
    return HoldFalseFor(&PlayerMovement::canDoRightWallJump, walljumpCooldown);
}

Routine PlayerMovement::ResetWallJumpFlag() {
    return ClearAfter(&PlayerMovement::wallJumpFlag, kJumpBufferSeconds);
}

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
