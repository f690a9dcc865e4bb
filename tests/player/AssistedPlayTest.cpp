// The assists as the hero feels them: forgiving jumps (a grace after walking off a ledge or leaving a wall, and a
// ledge's corner counting as ground) and invincibility (everything but a fall out of the level is survived). Frames
// here are of 1/60 s, as on a 60 Hz display, so a physics step comes in five frames of six.

#include "engine/content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTestScene.h"
#include "shell/UserInterface.h"

#include <gtest/gtest.h>

#include <string>

namespace leapling {
namespace {

using test::Count;
using test::PlayerSetup;
using test::PlayerTestScene;
using test::StateOf;

constexpr double kFrame = 1.0 / 60.0;

struct Assists {
    bool forgivingJumps = false;
    bool invincibility = false;
};

PlayerMovement& AddHero(PlayerTestScene& scene, Assists assists, const PlayerSetup& setup) {
    scene.AddServices();
    PlayerMovement& player = scene.AddPlayer(setup);
    player.jumpForce = 500.0f;
    player.wallJumpForce = 6.0f;
    player.respawnTime = 1.0f;
    player.GetObject().AddComponent<SpriteRenderer>();
    UserInterface& hub = *scene.GetEngine().GetWorld().FindObjectOfType<UserInterface>();
    hub.SetForgivingJumps(assists.forgivingJumps);
    hub.SetInvincibility(assists.invincibility);
    return player;
}

void RunAt60(PlayerTestScene& scene, int frames) {
    for (int i = 0; i < frames; ++i) scene.GetEngine().RunFrame(kFrame);
}

bool State(const PlayerMovement& player, const std::string& field) { return StateOf(player, field).get<bool>(); }

// The frame index (from 0) of the first frame in which `left(player)` holds, running from a fresh scene.
template <class MakeScene, class Left>
int FirstFrameOf(MakeScene make, Left left) {
    PlayerTestScene scene;
    PlayerMovement& player = make(scene);
    for (int frame = 0; frame < 300; ++frame) {
        RunAt60(scene, 1);
        if (left(player)) return frame;
    }
    ADD_FAILURE() << "the moment never came";
    return -1;
}

// A hero standing near the right end of a ledge (its top at -0.55) runs right off it by the stick.
PlayerMovement& RunOffALedge(PlayerTestScene& scene, Assists assists) {
    scene.AddBlock("Ledge", {-2.5f, -0.8f}, {5.0f, 0.5f});
    PlayerMovement& player = AddHero(scene, assists, PlayerSetup().At(-1.5f, 0.0f).Gravity(1.0f));
    scene.MoveStick(1.0f);
    return player;
}

// A jump pressed in the k-th frame after the feet left the ledge: true when the hero jumped.
bool JumpsWhenPressedAfterLeaving(int k, Assists assists) {
    auto make = [assists](PlayerTestScene& scene) -> PlayerMovement& { return RunOffALedge(scene, assists); };
    const int firstAirborne = FirstFrameOf(make, [](PlayerMovement& p) { return !State(p, "isGrounded"); });
    PlayerTestScene scene;
    PlayerMovement& player = make(scene);
    RunAt60(scene, firstAirborne + k - 1);
    scene.HoldKey("Space", true);
    RunAt60(scene, 1);
    EXPECT_FALSE(State(player, "isGrounded"));
    scene.HoldKey("Space", false);
    RunAt60(scene, 6);
    return Count(scene, "sound", "Jump") == 1;
}

TEST(AssistedPlayTest, AJumpPressedUpToFiveFramesAfterWalkingOffALedgeStillJumps) {
    for (int k = 1; k <= 6; ++k) {
        SCOPED_TRACE("pressed in airborne frame " + std::to_string(k));
        EXPECT_EQ(JumpsWhenPressedAfterLeaving(k, {.forgivingJumps = true}), k <= 5);
    }
    EXPECT_FALSE(JumpsWhenPressedAfterLeaving(1, {})) << "without the assist there is no grace";
}

TEST(AssistedPlayTest, TheGraceIsNotASecondJump) {
    PlayerTestScene scene;
    scene.AddBlock("Floor", {0.0f, -0.8f}, {6.0f, 0.5f});
    PlayerMovement& player = AddHero(scene, {.forgivingJumps = true}, PlayerSetup().Gravity(1.0f));
    RunAt60(scene, 20);
    ASSERT_TRUE(State(player, "isGrounded"));
    scene.HoldKey("Space", true);
    RunAt60(scene, 1);
    scene.HoldKey("Space", false);
    RunAt60(scene, 3);
    ASSERT_EQ(Count(scene, "sound", "Jump"), 1);
    scene.HoldKey("Space", true);  // a fresh press on the way up, within five frames of the last ground
    RunAt60(scene, 1);
    scene.HoldKey("Space", false);
    RunAt60(scene, 6);
    EXPECT_EQ(Count(scene, "sound", "Jump"), 1);
}

// A hero floating beside a wall on its right moves away from it by the stick.
PlayerMovement& LeaveAWall(PlayerTestScene& scene, Assists assists) {
    scene.AddBlock("Wall", {1.02f, 0.0f}, {1.0f, 4.0f});
    PlayerMovement& player = AddHero(scene, assists, PlayerSetup());
    RunAt60(scene, 3);
    EXPECT_TRUE(State(player, "grabWall"));
    scene.MoveStick(-1.0f);
    return player;
}

// A jump pressed in the k-th frame after the wall ray lost the wall: the sideways push of a wall jump, 0 for none.
float PushWhenPressedAfterLeavingTheWall(int k, Assists assists) {
    auto make = [assists](PlayerTestScene& scene) -> PlayerMovement& { return LeaveAWall(scene, assists); };
    const int firstOff = FirstFrameOf(make, [](PlayerMovement& p) { return !State(p, "hitRightWall"); });
    PlayerTestScene scene;
    PlayerMovement& player = make(scene);
    RunAt60(scene, firstOff + k - 1);
    scene.HoldKey("Space", true);
    RunAt60(scene, 1);
    EXPECT_FALSE(State(player, "hitRightWall"));
    scene.HoldKey("Space", false);
    RunAt60(scene, 3);
    return Count(scene, "sound", "WallJump") == 1 ? player.customHorizontalForce : 0.0f;
}

TEST(AssistedPlayTest, AWallJumpPressedUpToFourFramesAfterLeavingTheWallStillPushesAwayFromIt) {
    for (int k = 1; k <= 5; ++k) {
        SCOPED_TRACE("pressed in frame " + std::to_string(k) + " off the wall");
        const float push = PushWhenPressedAfterLeavingTheWall(k, {.forgivingJumps = true});
        if (k <= 4) {
            // Away from the wall that was on the right, though the hero now faces left.
            EXPECT_LT(push, 0.0f);
        } else {
            EXPECT_EQ(push, 0.0f);
        }
    }
    EXPECT_EQ(PushWhenPressedAfterLeavingTheWall(1, {}), 0.0f) << "without the assist the wall must be there";
}

TEST(AssistedPlayTest, AHeroRestingOnALedgeCornerIsGroundedOnlyWithForgivingJumps) {
    for (const bool forgiving : {false, true}) {
        SCOPED_TRACE(forgiving ? "forgiving jumps" : "no assist");
        PlayerTestScene scene;
        // The ledge's right edge lies 0.01 inside the hero's left side: outside the middle 95 % the rays cover.
        scene.AddBlock("Ledge", {-0.49f - 2.0f, -0.8f}, {4.0f, 0.5f});
        PlayerMovement& player = AddHero(scene, {.forgivingJumps = forgiving}, PlayerSetup().Gravity(1.0f));
        RunAt60(scene, 30);
        ASSERT_NEAR(scene.Body(player).Velocity().y, 0.0f, 1e-3f) << "the corner holds the hero up";
        EXPECT_EQ(State(player, "isGrounded"), forgiving);
        scene.HoldKey("Space", true);
        RunAt60(scene, 3);
        EXPECT_EQ(Count(scene, "sound", "Jump"), forgiving ? 1 : 0);
    }
}

TEST(AssistedPlayTest, InvincibilityOutlastsEveryHazardButAFallOutOfTheLevel) {
    struct Case {
        const char* name;
        const char* prefab;  // placed to the hero's right, in its run, turned by `turn` degrees
        float turn;
        bool fallOut;
    };
    const Case cases[] = {
        {"spikes", "elements/Spikes", 0.0f, false},
        {"a saw", "elements/Saw", 0.0f, false},
        {"a bullet flying at the hero", "elements/Bullet", 180.0f, false},
        {"a walker's side", "enemies/Walker", 0.0f, false},
        {"a fall out of the level", nullptr, 0.0f, true},
    };
    for (const Case& c : cases) {
        for (const bool invincible : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (invincible ? ", invincible" : ", mortal"));
            PlayerTestScene scene;
            scene.AddBlock("Floor", {0.0f, -0.8f}, {12.0f, 0.5f});
            PlayerMovement& player =
                AddHero(scene, {.invincibility = invincible}, PlayerSetup().At(-2.0f, 0.0f).Gravity(1.0f));
            Engine& engine = scene.GetEngine();
            if (c.prefab != nullptr) {
                engine.Instantiate(engine.GetContent().GetPrefab(c.prefab), {0.0f, -0.2f, 0.0f},
                                   Quaternion::Euler({0.0f, 0.0f, c.turn}));
            } else {
                player.fallLimit = 1.0f;  // the hero stands below it from the start
            }
            RunAt60(scene, 10);
            scene.MoveStick(1.0f);
            RunAt60(scene, 60);
            const bool dies = c.fallOut || !invincible;
            EXPECT_EQ(Count(scene, "sound", "Death"), dies ? 1 : 0);
            EXPECT_EQ(player.allowedToMove, !dies);
        }
    }
}

TEST(AssistedPlayTest, AnInvincibleHeroCanJumpOffSpikes) {
    for (const bool invincible : {false, true}) {
        SCOPED_TRACE(invincible ? "invincible" : "mortal");
        PlayerTestScene scene;
        scene.AddBlock("Spikes", {0.0f, -0.8f}, {6.0f, 0.5f}, "Death");
        PlayerMovement& player = AddHero(scene, {.invincibility = invincible}, PlayerSetup().Gravity(1.0f));
        RunAt60(scene, 20);
        EXPECT_EQ(Count(scene, "sound", "Death"), invincible ? 0 : 1);
        EXPECT_EQ(State(player, "isGrounded"), invincible);
        scene.HoldKey("Space", true);
        RunAt60(scene, 3);
        EXPECT_EQ(Count(scene, "sound", "Jump"), invincible ? 1 : 0);
    }
}

TEST(AssistedPlayTest, HalfGameSpeedHalvesTheDistanceRunInARealSecond) {
    float distance[2] = {};
    for (const int step : {5, 0}) {  // the slider's 100 % and 50 %
        PlayerTestScene scene;
        scene.AddBlock("Floor", {0.0f, -0.8f}, {40.0f, 0.5f});
        PlayerMovement& player = AddHero(scene, {}, PlayerSetup().Gravity(1.0f));
        scene.GetEngine().GetWorld().FindObjectOfType<UserInterface>()->SetGameSpeed(static_cast<float>(step));
        RunAt60(scene, 10);
        scene.MoveStick(1.0f);
        RunAt60(scene, 2);  // the stick's first frame has moved the hero by then
        const float start = player.GetTransform().Position().x;
        RunAt60(scene, 60);
        distance[step == 5 ? 0 : 1] = player.GetTransform().Position().x - start;
    }
    EXPECT_NEAR(distance[0], 8.0f, 8.0f * 0.02f) << "the hero's speed for a real second";
    EXPECT_NEAR(distance[1], distance[0] * 0.5f, 8.0f * 0.02f);
}

}  // namespace
}  // namespace leapling
