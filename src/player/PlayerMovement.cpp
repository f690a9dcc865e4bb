#include "player/PlayerMovement.h"

#include "audio/AudioManager.h"
#include "audio/ParticleManager.h"
#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "engine/ContentError.h"
#include "engine/Engine.h"
#include "engine/Interpolation.h"
#include "engine/SceneObject.h"
#include "engine/Transform.h"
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

    rb = object.GetComponent<Rigidbody2D>();
    for (Animator* animator : object.GetComponentsInChildren<Animator>()) animators.emplace_back(animator);
    for (SpriteRenderer* renderer : object.GetComponentsInChildren<SpriteRenderer>()) {
        renderersToFlip.emplace_back(renderer);
    }
    mainCollider = object.GetComponent<Collider2D>();
    if (!rb) throw ContentError("", object.Name(), "", "PlayerMovement needs a Rigidbody2D on its own object");
    if (!mainCollider) throw ContentError("", object.Name(), "", "PlayerMovement needs a collider on its own object");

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
    // Jumping, letting go of the jump button, wall jumps and clinging to walls come here.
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
    // Jumps, wall drag and wall jumps, the stomp bounce and cracking blocks underfoot come here, in that order.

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
    if (AudioManager::instance) AudioManager::instance->PlaySound("Collision");
    if (ParticleManager::instance) {
        ParticleManager::instance->InstantiateParticles(jumpParticleName, GetTransform().Position(),
                                                        GetTransform().Rotation());
    }
    if (UserInterface::instance) UserInterface::instance->Vibrate(kLandingVibrationMs);
    // A push carries on across a landing only onto a moving platform.
    if (!IsOnTopOf("MovingPlatform")) customHorizontalForce = 0.0f;
}

}  // namespace leapling
