// Jumping and wall jumping: the requests the frame update takes from the button, the jumps the physics steps make
// of them, the cooldowns and the wall's drag.

#include "elements/ReactToJumper.h"
#include "elements/ReactToWater.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTestScene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::Count;
using test::PlayerSetup;
using test::PlayerTestScene;
using test::StateOf;

// The player of these tests is a 1 x 1 box on its pivot at the origin with no gravity unless told, so it stays
// where a test puts it. A force held for one 0.02 s step changes the velocity of its mass of 1 by force / 50.
constexpr float kStep = 0.02f;
constexpr float kJumpForce = 500.0f;
constexpr float kUnderwaterJumpForce = 300.0f;
constexpr float kWallJumpForce = 6.0f;
constexpr float kWallJumpDrag = 10.0f;
const char* const kJump = "Space";

// A floor whose top is 0.05 below the player's feet: within its ground rays, not touching.
void AddFloor(PlayerTestScene& scene, const std::string& tag = "Untagged") {
    scene.AddBlock("Floor", {0.0f, -0.8f}, {4.0f, 0.5f}, tag);
}

// Walls 0.02 beyond the sides of the player, at its pivot's height.
void AddWall(PlayerTestScene& scene, float side) { scene.AddBlock("Wall", {side * 1.02f, 0.0f}, {1.0f, 4.0f}); }

PlayerMovement& AddJumper(PlayerTestScene& scene, const PlayerSetup& setup = {}) {
    scene.AddServices();
    PlayerMovement& player = scene.AddPlayer(setup);
    player.jumpForce = kJumpForce;
    player.underwaterJumpForce = kUnderwaterJumpForce;
    player.wallJumpForce = kWallJumpForce;
    player.wallJumpDrag = kWallJumpDrag;
    player.GetObject().AddComponent<SpriteRenderer>();  // its mirroring tells which way the player faces
    return player;
}

std::vector<int64_t> FramesOf(PlayerTestScene& scene, const std::string& sound) {
    std::vector<int64_t> frames;
    for (const GameEvent& event : scene.Events("sound")) {
        if (event.name == sound) frames.push_back(event.frame);
    }
    return frames;
}

// Every gap between two jumps, in frames, lies in [least, most].
void ExpectGapsBetween(const std::vector<int64_t>& jumps, int64_t least, int64_t most) {
    for (size_t i = 1; i < jumps.size(); ++i) {
        EXPECT_GE(jumps[i] - jumps[i - 1], least);
        EXPECT_LE(jumps[i] - jumps[i - 1], most);
    }
}

// A press in one frame and the release in the next.
void Tap(PlayerTestScene& scene) {
    scene.HoldKey(kJump, true);
    scene.RunFrames(1);
    scene.HoldKey(kJump, false);
    scene.RunFrames(1);
}

struct GroundJumpCase {
    const char* name;
    std::optional<std::string> floorTag;  // none: in the air
    bool underwater;
    bool throwPending;
    std::optional<float> jumpVelocity;  // none: no jump
};

TEST(JumpTest, JumpsOnlyOnPlainGroundOrUnderWaterAndNeverOnAPadOrWithAThrowPending) {
    const GroundJumpCase cases[] = {
        {"on the ground", "Untagged", false, false, kJumpForce * kStep},
        {"in the air", std::nullopt, false, false, std::nullopt},
        {"in the air under water", std::nullopt, true, false, kUnderwaterJumpForce * kStep},
        {"on ground under water", "Untagged", true, false, kUnderwaterJumpForce * kStep},
        {"standing on a pad", "Jumper", false, false, std::nullopt},
        {"standing on a pad under water", "Jumper", true, false, std::nullopt},
        {"on the ground with a pad's throw pending", "Untagged", false, true, std::nullopt},
    };
    for (const GroundJumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        if (c.floorTag) AddFloor(scene, *c.floorTag);
        PlayerMovement& player = AddJumper(scene);
        player.underwater = c.underwater;
        Rigidbody2D& body = scene.Body(player);
        scene.RunFrames(1);
        body.SetVelocity({0.0f, -1.0f});                           // a jump cancels any fall first
        const int dustBefore = Count(scene, "particles", "Dust");  // a landing in the first frame raises dust too

        scene.HoldKey(kJump, true);
        scene.RunFrames(1);  // the frame update sees the button and asks for a jump
        EXPECT_TRUE(player.jumpFlag);
        const float thrown = 2.0f;
        if (c.throwPending) player.GetComponent<ReactToJumper>()->forceToApply = {0.0f, thrown / kStep, 0.0f};
        scene.RunFrames(1);  // the physics step jumps

        if (c.jumpVelocity) {
            EXPECT_NEAR(body.Velocity().y, *c.jumpVelocity, 1e-4f);
            EXPECT_EQ(Count(scene, "sound", "Jump"), 1);
            EXPECT_EQ(Count(scene, "particles", "Dust"), dustBefore + 1);
            EXPECT_FALSE(StateOf(player, "canJump").get<bool>());
        } else {
            EXPECT_NEAR(body.Velocity().y, c.throwPending ? thrown : -1.0f, 1e-4f);
            EXPECT_EQ(Count(scene, "sound", "Jump"), 0);
            EXPECT_TRUE(player.jumpFlag) << "the request waits while the button is held";
        }
    }
}

TEST(JumpTest, AReleasedJumpStillHappensOnALandingWithinATenthOfASecond) {
    const struct {
        const char* name;
        int framesFromReleaseToFloor;
        bool jumps;
    } cases[] = {
        {"floor 0.06 s after the release", 3, true},
        {"floor 0.14 s after the release", 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = AddJumper(scene);
        scene.RunFrames(1);
        Tap(scene);  // pressed and released in the air
        scene.RunFrames(c.framesFromReleaseToFloor - 1);
        AddFloor(scene);
        scene.RunFrames(2);
        EXPECT_EQ(Count(scene, "sound", "Jump"), c.jumps ? 1 : 0);
        EXPECT_FALSE(player.jumpFlag);
    }
}

TEST(JumpTest, ASecondReleaseRestartsTheBufferInsteadOfAddingOne) {
    PlayerTestScene scene;
    PlayerMovement& player = AddJumper(scene);
    scene.RunFrames(1);
    Tap(scene);
    Tap(scene);  // released again 0.04 s after the first release
    scene.RunFrames(3);
    EXPECT_TRUE(player.jumpFlag) << "0.1 s after the first release, the first reset was cancelled";
    scene.RunFrames(3);
    EXPECT_FALSE(player.jumpFlag) << "0.1 s after the second release";
}

TEST(JumpTest, HoldingTheButtonJumpsAgainAtEachLandingOnceTheCooldownIsOver) {
    const struct {
        const char* name;
        float cooldown;
        int minFrames;
        int maxFrames;
    } cases[] = {
        // A hop of 3 units per second under gravity 9.81 lasts about 0.61 s: the landing is what waits.
        {"short cooldown: each landing", 0.1f, 28, 34},
        {"long cooldown: the cooldown", 1.0f, 50, 53},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        AddFloor(scene);
        PlayerSetup setup;
        setup.gravityScale = 1.0f;
        setup.groundDistance = 0.25f;  // from 0.2 above the feet to 0.05 below them
        PlayerMovement& player = AddJumper(scene, setup);
        player.jumpForce = 150.0f;
        player.jumpCooldown = c.cooldown;
        scene.RunFrames(20);  // settle on the floor
        scene.HoldKey(kJump, true);
        scene.RunFrames(200);
        const std::vector<int64_t> jumps = FramesOf(scene, "Jump");
        ASSERT_GE(jumps.size(), 3u);
        ExpectGapsBetween(jumps, c.minFrames, c.maxFrames);
    }
}

TEST(JumpTest, NoGraceAfterRunningOffALedge) {
    PlayerTestScene scene;
    scene.AddBlock("Ledge", {-2.0f, -0.75f}, {4.0f, 0.5f});  // ends at x = 0
    PlayerSetup setup;
    setup.gravityScale = 3.0f;
    setup.groundDistance = 0.25f;
    setup.position = {-0.6f, 0.0f};
    PlayerMovement& player = AddJumper(scene, setup);
    scene.RunFrames(5);
    ASSERT_TRUE(player.IsGrounded());
    scene.MoveStick(1.0f);
    int frames = 0;
    while (player.IsGrounded() && frames++ < 100) scene.RunFrames(1);
    ASSERT_FALSE(player.IsGrounded());

    scene.HoldKey(kJump, true);  // the very next frame after the feet left the ledge
    scene.RunFrames(3);
    EXPECT_EQ(Count(scene, "sound", "Jump"), 0);
    EXPECT_LT(scene.Body(player).Velocity().y, 0.0f);
}

struct WallJumpCase {
    const char* name;
    bool leftWall;
    bool rightWall;
    float pushAfterStep;
    const char* effect;
    bool leftReadyAfter;
    bool rightReadyAfter;
};

TEST(JumpTest, AWallJumpPushesAwayFromTheWallAndCoolsDownOnlyTheSideJumpedFrom) {
    const WallJumpCase cases[] = {
        {"right wall", false, true, -kWallJumpForce, "WallJumpR", true, false},
        {"left wall", true, false, kWallJumpForce, "WallJumpL", false, true},
        // Both walls: both cooldowns start and each re-enables the other side, the right one last. The right wall
        // also wins the facing, so the push goes left, where the left wall ends it in the same step.
        {"a narrow shaft", true, true, 0.0f, "WallJumpR", true, false},
    };
    for (const WallJumpCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        if (c.leftWall) AddWall(scene, -1.0f);
        if (c.rightWall) AddWall(scene, 1.0f);
        PlayerMovement& player = AddJumper(scene);
        Rigidbody2D& body = scene.Body(player);
        scene.RunFrames(1);
        body.SetVelocity({0.0f, -2.0f});  // sliding down

        scene.HoldKey(kJump, true);
        scene.RunFrames(1);  // the press asks for a wall jump and starts the side's cooldown
        EXPECT_EQ(StateOf(player, "canDoLeftWallJump").get<bool>(), c.leftReadyAfter);
        EXPECT_EQ(StateOf(player, "canDoRightWallJump").get<bool>(), c.rightReadyAfter);
        scene.RunFrames(1);  // the physics step jumps off the wall

        // Still sliding when the step began, so the wall's drag damps the jump's own step too.
        EXPECT_NEAR(body.Velocity().y, kJumpForce * kStep / (1.0f + kStep * kWallJumpDrag), 1e-4f);
        EXPECT_FLOAT_EQ(player.customHorizontalForce, c.pushAfterStep * (1.0f - 10.0f * kStep));  // faded once
        EXPECT_EQ(Count(scene, "sound", "WallJump"), 1);
        EXPECT_EQ(Count(scene, "particles", c.effect), 1);
        EXPECT_EQ(Count(scene, "sound", "Jump"), 0) << "held, but not grounded";
        EXPECT_TRUE(StateOf(player, "canJump").get<bool>()) << "a wall jump leaves the ground jump's cooldown alone";

        scene.RunFrames(5);  // walljumpCooldown of 0.1 s
        EXPECT_TRUE(StateOf(player, "canDoLeftWallJump").get<bool>());
        EXPECT_TRUE(StateOf(player, "canDoRightWallJump").get<bool>());
    }
}

TEST(JumpTest, AWallJumpNeedsAFreshPressAndTheSideToHaveCooledDown) {
    PlayerTestScene scene;
    AddWall(scene, 1.0f);
    PlayerMovement& player = AddJumper(scene);
    // No lift and no push, so the player stays at the wall to be tested again.
    player.jumpForce = 0.0f;
    player.wallJumpForce = 0.0f;
    player.walljumpCooldown = 0.2f;
    scene.RunFrames(1);

    scene.HoldKey(kJump, true);
    scene.RunFrames(30);
    EXPECT_EQ(Count(scene, "sound", "WallJump"), 1) << "holding does not repeat it";
    scene.HoldKey(kJump, false);
    scene.RunFrames(1);

    Tap(scene);
    EXPECT_EQ(Count(scene, "sound", "WallJump"), 2) << "a fresh press after the cooldown";
    Tap(scene);
    EXPECT_EQ(Count(scene, "sound", "WallJump"), 2) << "pressed within the side's cooldown";
    scene.RunFrames(10);
    Tap(scene);
    EXPECT_EQ(Count(scene, "sound", "WallJump"), 3);
}

TEST(JumpTest, JumpingOffOneWallFreesTheOtherSideAtOnce) {
    PlayerTestScene scene;
    AddWall(scene, 1.0f);
    scene.AddBlock("FarWall", {-4.02f, 0.0f}, {1.0f, 4.0f});  // its face 3 units left of the pivot's start
    PlayerMovement& player = AddJumper(scene);
    player.walljumpCooldown = 10.0f;
    Rigidbody2D& body = scene.Body(player);
    scene.RunFrames(1);
    Tap(scene);
    ASSERT_FALSE(StateOf(player, "canDoRightWallJump").get<bool>());

    body.SetPosition({-3.0f, 0.0f});  // across the shaft, against the other wall
    scene.RunFrames(1);
    Tap(scene);
    EXPECT_EQ(Count(scene, "sound", "WallJump"), 2);
    EXPECT_TRUE(StateOf(player, "canDoRightWallJump").get<bool>()) << "long before its own cooldown";
    EXPECT_FALSE(StateOf(player, "canDoLeftWallJump").get<bool>());
}

TEST(JumpTest, LandingReenablesBothWallSidesAndGroundedBesideAWallTheJumpIsAGroundJump) {
    PlayerTestScene scene;
    AddWall(scene, 1.0f);
    PlayerMovement& player = AddJumper(scene);
    player.walljumpCooldown = 10.0f;
    scene.RunFrames(1);
    Tap(scene);
    scene.RunFrames(5);  // past the released button's buffer
    ASSERT_EQ(Count(scene, "sound", "WallJump"), 1);
    ASSERT_FALSE(StateOf(player, "canDoRightWallJump").get<bool>());

    Rigidbody2D& body = scene.Body(player);
    body.SetPosition({0.0f, 0.0f});
    body.SetVelocity({});
    player.customHorizontalForce = 0.0f;
    AddFloor(scene);
    scene.RunFrames(1);
    EXPECT_TRUE(StateOf(player, "canDoRightWallJump").get<bool>()) << "the landing re-enabled it";
    EXPECT_FALSE(StateOf(player, "grabWall").get<bool>());

    scene.HoldKey(kJump, true);
    scene.RunFrames(2);
    EXPECT_EQ(Count(scene, "sound", "Jump"), 1);
    EXPECT_EQ(Count(scene, "sound", "WallJump"), 1) << "no wall jump from the ground";
    EXPECT_EQ(player.customHorizontalForce, 0.0f);
}

TEST(JumpTest, TheWallSlowsOnlyAFallAndUnderWaterThereIsNoWallJump) {
    const struct {
        const char* name;
        bool underwater;
        float verticalVelocity;
        float expectedAfterOneStep;
    } cases[] = {
        {"clinging on the way up keeps the normal drag", false, 3.0f, 3.0f / (1.0f + kStep * 0.5f)},
        {"sliding down takes the wall's drag", false, -3.0f, -3.0f / (1.0f + kStep * kWallJumpDrag)},
        {"under water the water's drag", true, -3.0f, -3.0f / (1.0f + kStep * 2.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        AddWall(scene, 1.0f);
        PlayerMovement& player = AddJumper(scene);
        player.underwater = c.underwater;
        auto& water = *player.GetComponent<ReactToWater>();
        water.defaultDrag = 0.5f;
        water.underwaterDrag = 2.0f;
        Rigidbody2D& body = scene.Body(player);
        scene.RunFrames(1);  // clinging from here on
        body.SetVelocity({0.0f, c.verticalVelocity});
        scene.RunFrames(1);
        EXPECT_NEAR(body.Velocity().y, c.expectedAfterOneStep, 1e-4f);

        Tap(scene);
        EXPECT_EQ(Count(scene, "sound", "WallJump"), c.underwater ? 0 : 1);
    }
}

TEST(JumpTest, UnderWaterHoldingJumpsInMidAirAtEveryCooldown) {
    PlayerTestScene scene;
    PlayerMovement& player = AddJumper(scene);
    player.underwater = true;
    player.jumpCooldown = 0.2f;
    scene.RunFrames(1);
    scene.HoldKey(kJump, true);
    scene.RunFrames(60);
    const std::vector<int64_t> jumps = FramesOf(scene, "Jump");
    ASSERT_GE(jumps.size(), 4u);
    ExpectGapsBetween(jumps, 10, 11);
}

}  // namespace
}  // namespace leapling
