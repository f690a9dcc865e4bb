#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds2D.h"
#include "engine/reflect/TypeBuilder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class Animator;
class Collider2D;
class JumpOrb;
class ReactToJumper;
class ReactToWater;
class Rigidbody2D;
class SpriteRenderer;

// The player character's controller. Running has no acceleration: every frame the horizontal input times the
// running speed overwrites the body's horizontal velocity, and every physics step adds the fading sideways push
// and the velocity of a moving platform underfoot on top. What lies under the feet and beside the body is known
// only from ray casts, refreshed several times a frame (cast again only when the world or the player moved). Jump
// requests are flags set by the frame update from the button and taken by the physics step; short routines clear stale
// requests and run the cooldowns.
class PlayerMovement : public Component {
public:
    // The controller that started last.
    inline static Ref<PlayerMovement> instance;

    // Designer values.
    float speed = 0.0f;
    float underwaterSpeed = 0.0f;
    float jumpForce = 0.0f;
    float jumpOrbForce = 0.0f;
    float underwaterJumpForce = 0.0f;
    float enemySmashJumpForce = 0.0f;
    int bossSmashJumpForce = 0;
    float respawnTime = 0.0f;
    // Height in world units under which a live player has fallen out of the level and dies. A Tiled level's
    // bottom row sits at 0, so the default lies well under every level.
    float fallLimit = -10.0f;
    // Per second: how fast customHorizontalForce fades towards 0.
    float horizontalForceDecreaseSpeed = 10.0f;
    // Layer names the ground and wall rays can hit; they must leave out the player's own layer.
    std::vector<std::string> groundLayerMask;
    float groundDistance = 0.0f;
    // Rays cast every physics step: past kMaxGroundRaycasts a scene stops loading with a content error.
    int groundRaycasts = 0;
    static constexpr int kMaxGroundRaycasts = 64;
    std::vector<std::string> wallLayerMask;
    float wallJumpDrag = 0.0f;
    float wallJumpForce = 0.0f;
    float walljumpCooldown = 0.1f;
    float jumpCooldown = 0.1f;
    std::string jumpParticleName;
    std::string deathParticleName;

    // State other components read or write; a scene may preset it.
    bool jumpFlag = false;
    Vector2 inputVector;
    bool underwater = false;
    // A sideways velocity in units per second, added in every physics step and faded in frame updates.
    float customHorizontalForce = 0.0f;
    bool allowedToMove = true;
    bool immortal = false;

    static void Reflect(TypeBuilder<PlayerMovement>& type);
    ValueProblem CheckValues() const override;

    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;
    void OnLateFrame() override;
    void OnContactBegin(const Contact& contact) override;
    void OnOverlapBegin(Collider2D& other) override;
    void OnOverlapEnd(Collider2D& other) override;

    // Refreshes groundObjects_, hitLeftWall_, hitRightWall_ and isGrounded_, in that order.
    void UpdateCollisionDetection();
    // The distinct objects the ground rays hit, in the order first hit, leftmost ray first.
    std::vector<Ref<SceneObject>> GetGroundObjects();
    bool IsOnTopOf(std::string_view objectTag) const;
    // On something underfoot, none of it deadly, an enemy, the boss or a jumper pad.
    bool IsGrounded() const;
    bool HitLeftWall();
    bool HitRightWall();
    // What one of the hero's animators is told every frame: walking, grounded, clinging to a wall, falling, and
    // "JumpStart" again on every rising frame until the state machine has reached the jump's first state.
    static void UpdateAnimator(Animator& animator, bool walking, bool grounded, bool onWall, float verticalVelocity);

    // Below fallLimit a live, mortal player dies as on spikes.
    void DieOnFallingOutOfTheLevel();
    // The death sequence: unless immortal or already dying, the player is thrown up spinning, falls through the
    // level and the hub fades out to a retry; either way the dying state ends after respawnTime.
    // A fall out of the level kills even an invincible player (the hub's assist).
    Routine Respawn(bool fellOut = false);
    // No death for `time` seconds of game time. Instances do not stack: the first to end clears `immortal`.
    Routine BeTemporarilyImmortal(float time);

private:
    // The player's own body, collider, sprites and state machines, gathered once at start-up.
    Ref<Rigidbody2D> rb_;
    std::vector<Ref<SpriteRenderer>> renderersToFlip_;
    std::vector<Ref<Animator>> animators_;
    Ref<Collider2D> mainCollider_;

    // What the last ray casts of UpdateCollisionDetection depended on.
    struct ProbeKey {
        uint64_t revision = 0;
        bool hasCollider = false;
        Bounds2D bounds;
        Vector2 pivot;
        int groundRaycasts = 0;
        float groundDistance = 0.0f;
        int groundMask = 0;
        int wallMask = 0;
        bool rising = false;
        float landingReach = 0.0f;
        bool forgiving = false;
        bool operator==(const ProbeKey&) const = default;
    };
    std::optional<ProbeKey> probedAt_;
    std::vector<Ref<SceneObject>> groundObjects_;
    bool hitLeftWall_ = false;
    bool hitRightWall_ = false;
    bool isGrounded_ = false;
    // How far the player fell in the physics step now running (or last run): how deep a landing may have sunk the
    // feet into an enemy before the contact is reported.
    float landingReach_ = 0.0f;
    // isGrounded_ as it stood at the end of the last frame update.
    bool wasGrounded_ = false;
    bool wallJumpFlag_ = false;
    bool grabWall_ = false;
    bool canJump_ = true;
    bool canDoLeftWallJump_ = true;
    bool canDoRightWallJump_ = true;
    Vector3 enemySmashForce_;
    bool respawning_ = false;
    // The moving platform whose volume the player is in.
    Ref<Rigidbody2D> platformToFollow_;

    // The two masks, resolved from the layer names at start-up.
    int groundMask_ = 0;
    int wallMask_ = 0;
    // The companions on the player object: a pending pad throw blocks the jump, and the water one knows the drags.
    Ref<ReactToJumper> jumperReaction_;
    Ref<ReactToWater> waterReaction_;
    // Forgiving jumps (the hub's assist; never reported, so reports of plain play stay as they were): game time of
    // the last frame update on the ground and not rising, and of the last one clinging to a wall in the air with
    // that wall's side (-1 left, 1 right); and of a press within the grace after leaving the ground, which the
    // next physics step takes if it comes within the jump buffer (not after a dash, say).
    double lastGroundedTime_ = -1.0e9;
    double lastWallTime_ = -1.0e9;
    float lastWallSide_ = 0.0f;
    double coyotePressTime_ = -1.0e9;
    // The side of the wall a forgiving wall-jump press was for, carried out even if the wall is gone by the next
    // physics step; 0 for none.
    float graceWallSide_ = 0.0f;

    // The pending flag resets, each cancelled before a new one starts.
    RoutineHandle resetJumpFlagRoutine_;
    RoutineHandle resetWallJumpFlagRoutine_;

    // While control is off only these two parameters stay current.
    void KeepStandingAnimationCurrent();
    void ReadInput();
    // Frame steps on the button "Jump": holding, letting go, a wall-jump press, clinging.
    void ReadJumpButton();
    // Physics steps: the ground or underwater jump, then the drag and the wall jump.
    void TryGroundJump();
    void UpdateDragAndWallJump();
    // The lift and the push away from the wall on that side.
    void WallJump(bool wallOnLeft);
    bool ForgivingJumps() const;
    // Within the grace after leaving a wall in the air, under forgiving jumps.
    bool LeftWallJustNow() const;
    // The frame update's note of the ground and the wall, for the graces.
    void NoteGroundAndWall();
    void UpdateFacing();
    void UpdateAnimationParameters();
    void Land();
    bool HitWall(float direction);
    // The rays themselves, from a collider box and pivot already read. An enemy or the boss a ground ray meets is
    // underfoot only while the player is not rising and its feet are no lower than the top of that collider (within
    // a small tolerance): pressed against one side-on, the player is beside it. Forgiving jumps add the corner rays.
    std::vector<Ref<SceneObject>> CastGroundRays(const Bounds2D& bounds, bool rising, bool forgiving);
    // Moving upwards faster than a body at rest ever does.
    bool IsRising() const;
    bool CastWallRay(float direction, Vector2 pivot, const Bounds2D& bounds);

    // What lies underfoot: stomps in the frame update, the bounce and the cracking blocks in the physics step.
    void StompGroundObjects();
    void StompEnemy(SceneObject& enemy);
    void StompBoss(SceneObject& boss);
    void ApplyStompBounce();
    void CrackBlocksUnderfoot();
    // Overlaps that do something on their own: the goal and a jump orb.
    void ReachGoal(SceneObject& goal);
    void BoostOffOrb(JumpOrb& orb);
    // The level is won: no more running, the body stops sideways and keeps only its fall.
    void StopForGood();
    void Die();

    // The timed routines: a cooldown holds its flag false for a while; a reset drops a request once stale.
    Routine DelayJump();
    Routine ResetJumpFlag();
    Routine DelayLeftWallJump();
    Routine DelayRightWallJump();
    Routine ResetWallJumpFlag();
    Routine HoldFalseFor(bool PlayerMovement::*flag, float seconds);
    Routine ClearAfter(bool PlayerMovement::*flag, float seconds);
};

}  // namespace leapling
