// What the player's contacts, overlaps and ground do: deaths, stomps, the boss's bounce, coins, platforms, orbs
// and the goal, with the real walking enemy and boss standing still where the tests put them.

#include "camera/CameraArea.h"
#include "camera/CameraBehaviour.h"
#include "elements/ElementTestScene.h"
#include "elements/JumpOrb.h"
#include "enemies/Boss1.h"
#include "enemies/Enemy.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/PlayerMovement.h"
#include "player/PlayerTestScene.h"
#include "shell/UserInterface.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leapling {
namespace {

using test::Count;
using test::ElementTestScene;
using test::PlayerSetup;
using test::PlayerTestScene;
using test::StateOf;

// The boss on a static block: a kinematic body that stays where it is put, its state machine and its sprite. It
// starts out of the fight (no action), so it never leaps during a test.
Boss1& MakeBoss(SceneObject& block) {
    block.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
    block.AddComponent<SpriteRenderer>();
    block.AddComponent<Animator>().SetController("enemies/Boss");
    auto& boss = block.AddComponent<Boss1>();
    boss.currentAction.clear();
    // One stomp leaves two lives, so the fight goes on after it; the test of the final stomp
    // lowers this to 1 itself.
    boss.lives = 3;
    boss.maxLives = 3;
    return boss;
}

// Follows the shared instance without a null check, so the scene's services must have been added
// first, as AddMortal does.
UserInterface& Hub() { return *UserInterface::instance; }

// A 1 x 1 player at the origin, its feet at y = -0.5, with the hub, sounds and effects, and a sprite to sort.
PlayerMovement& AddMortal(PlayerTestScene& scene, const PlayerSetup& setup = {}) {
    scene.AddServices();
    PlayerMovement& player = scene.AddPlayer(setup);
    // With frames of 0.02 s the dying state lasts 25 frames, which the frame counts of the tests
    // below are fitted to.
    player.respawnTime = 0.5f;
    player.deathParticleName = "JumpDust";
    // The sprite hangs on a child object, so the change of its sorting order at a death has to be
    // looked up through the player's children.
    scene.GetEngine().GetWorld().CreateObject("Sprite", &player.GetTransform()).AddComponent<SpriteRenderer>();
    return player;
}

// A floor whose top touches the player's feet (a hair into them, so the contact begins in the first step).
SceneObject& AddFloor(PlayerTestScene& scene, const std::string& name, float x, const std::string& tag) {
    // Half the height above -0.995 puts the top at -0.495, which is 0.005 inside the feet at -0.5.
    return scene.AddBlock(name, {x, -0.995f}, {3.0f, 1.0f}, tag);
}

TEST(PlayerContactsTest, LandingOnSomethingDeadlyIsOneDeathThoughTwoRulesStartItAndItNeverCountedAsGround) {
    PlayerTestScene scene;
    // The feet start at -0.3, 0.2 above the spikes' top. The ground rays reach 0.3 below the feet,
    // so the spikes are already seen in the first frame, well before the contact.
    PlayerMovement& player = AddMortal(scene, PlayerSetup().At(0.0f, 0.2f).Gravity(1.0f));
    scene.AddBlock("Spikes", {0.0f, -1.0f}, {3.0f, 1.0f}, "Death");
    // Held throughout, so a jump request is waiting the whole way down; a single frame that took
    // the spikes for ground would let it off.
    scene.HoldKey("Space", true);
    scene.RunFrames(1);
    EXPECT_FALSE(StateOf(player, "isGrounded").get<bool>()) << "the spikes are underfoot but are no ground";
    // Falling 0.2 takes about 0.2 s, or 10 frames. The checks below therefore run some 10 frames
    // into the 25 of the dying state, while it still lasts.
    scene.RunFrames(20);  // it falls 0.2 onto them

    EXPECT_EQ(Count(scene, "sound", "Jump"), 0) << "no jump off spikes";
    EXPECT_EQ(Hub().currentDeathCount, 1);
    EXPECT_EQ(Hub().currentLives, 9) << "one life taken by the death fade-out";
    EXPECT_EQ(Count(scene, "sound", "Death"), 1);
    EXPECT_EQ(Count(scene, "shake", "DeathShake"), 1);
    EXPECT_EQ(Count(scene, "particles", "Dust"), 1) << "the death's effect";
    EXPECT_FALSE(player.allowedToMove);
    EXPECT_TRUE(StateOf(player, "respawning").get<bool>());
    // Without its collider and with its rotation freed, the body can tumble through the spikes,
    // which the last height check depends on.
    EXPECT_FALSE(player.GetComponent<BoxCollider2D>()->IsEnabled());
    EXPECT_FALSE(scene.Body(player).freezeRotation);
    EXPECT_EQ(player.GetObject().GetComponentInChildren<SpriteRenderer>()->sortingOrder, 5);

    scene.RunFrames(30);  // respawnTime 0.5 s after the death
    // The end of the dying state does not bring the player back here: the body keeps falling, and
    // no second death may be counted for it.
    EXPECT_FALSE(StateOf(player, "respawning").get<bool>());
    scene.RunFrames(60);
    // The spikes reach from -0.5 down to -1.5, so below this height the player's pivot has passed
    // right through them.
    EXPECT_LT(player.GetTransform().Position().y, -1.5f) << "thrown up, it fell through the spikes";
    EXPECT_EQ(Hub().currentDeathCount, 1);
}

struct SpinCase {
    const char* name;
    const char* key;  // held while falling onto the spikes; nullptr for none
    int spin;         // sign of the angular velocity: clockwise is negative
};

// The direction comes from the run at the moment of death, so the key stays down until the spikes
// are reached. A standstill must give exactly zero, not merely a slow turn.
TEST(PlayerContactsTest, TheDeathThrowSpinsAgainstTheRunAndNotAtAllFromAStandstill) {
    const SpinCase cases[] = {{"running right", "Right", -1}, {"running left", "Left", 1}, {"standing", nullptr, 0}};
    for (const SpinCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = AddMortal(scene, PlayerSetup().At(0.0f, 0.2f).Gravity(1.0f));
        // Wide enough that a player running either way during the short fall still comes down on
        // the spikes.
        scene.AddBlock("Spikes", {0.0f, -1.0f}, {9.0f, 1.0f}, "Death");
        if (c.key != nullptr) scene.HoldKey(c.key, true);
        scene.RunFrames(25);
        ASSERT_EQ(Hub().currentDeathCount, 1);
        const float spin = scene.Body(player).AngularVelocity();
        if (c.spin == 0) {
            EXPECT_EQ(spin, 0.0f);
        } else {
            // Multiplying by the expected sign turns both directions into one check: a spin of
            // -150 with a sign of -1 becomes 150. The wrong direction comes out negative and
            // fails.
            EXPECT_GT(spin * static_cast<float>(c.spin), 100.0f) << spin;
        }
    }
}

TEST(PlayerContactsTest, ADeathWhileImmortalOrAlreadyDyingOnlyWaitsOutTheDyingState) {
    PlayerTestScene scene;
    PlayerMovement& player = AddMortal(scene);
    scene.RunFrames(1);
    player.immortal = true;
    // StartRoutine runs the routine up to its first wait before it returns, so the death count can
    // be read straight away without running a frame.
    player.StartRoutine(player.Respawn());
    EXPECT_EQ(Hub().currentDeathCount, 0);
    EXPECT_TRUE(player.allowedToMove);
    player.immortal = false;
    player.StartRoutine(player.Respawn());
    // The second start finds the player already dying and must add nothing to the count.
    player.StartRoutine(player.Respawn());
    EXPECT_EQ(Hub().currentDeathCount, 1);
}

// The body stays below the limit for the rest of the run, so the rule that started the death
// remains true for many frames afterwards and must not start another.
TEST(PlayerContactsTest, FallingOutOfTheLevelIsOneDeathAndTheDeadBodyFallsOnWithoutAnother) {
    PlayerTestScene scene;
    PlayerMovement& player = AddMortal(scene, PlayerSetup().At(0.0f, 0.0f).Gravity(1.0f));
    player.fallLimit = -1.0f;
    // Kept to 5 frames so that the dying state is long over while the body still falls; it can no
    // longer be what holds back a second death.
    player.respawnTime = 0.1f;
    // In 0.2 s the player falls about 0.2, far from the limit at -1.
    scene.RunFrames(10);
    EXPECT_EQ(Hub().currentDeathCount, 0) << "still above the limit";
    scene.RunFrames(200);  // past the limit, then the death throw and a long fall beyond the dying state
    EXPECT_LT(player.GetTransform().Position().y, player.fallLimit);
    EXPECT_EQ(Hub().currentDeathCount, 1);
    EXPECT_EQ(Count(scene, "sound", "Death"), 1);
}

struct EnemyCase {
    const char* name;
    bool underfoot;           // an enemy floor under the player
    bool underfootSmashable;  // and whether it can be smashed
    bool beside;              // an enemy touching the player's right side
    bool allowedToMove;       // off: no stomps, so only the contact rules act
    int deaths;
    int smashes;
};

// Two rules meet here: an enemy underfoot is stomped or kills, and a contact with an enemy kills
// when none is underfoot. The last case sets one against the other, with stomps switched off so
// that its enemy underfoot stays whole.
TEST(PlayerContactsTest, EnemiesKillBySideContactUnlessOneIsUnderfootAndUnderfootAreStompedOrKill) {
    const EnemyCase cases[] = {
        {"a smashable enemy underfoot is stomped", true, true, false, true, 0, 1},
        {"an enemy underfoot that cannot be smashed kills", true, false, false, true, 1, 0},
        {"touching an enemy from the side kills", false, false, true, false, 1, 0},
        {"not while standing on another enemy", true, true, true, false, 0, 0},
    };
    for (const EnemyCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = AddMortal(scene);
        player.allowedToMove = c.allowedToMove;
        Enemy* below = nullptr;
        if (c.underfoot) {
            below = &AddFloor(scene, "Walker", 0.0f, "Enemy").AddComponent<Enemy>();
            below->canBeSmashed = c.underfootSmashable;
        }
        // The near side is at x = 0.495, 0.005 inside the player but outside the rightmost ground
        // ray at 0.475, and the bottom is at -0.3, above the feet. It is touched from the side
        // without counting as underfoot.
        if (c.beside) scene.AddBlock("Chaser", {0.995f, 0.1f}, {1.0f, 0.8f}, "Enemy").AddComponent<Enemy>();
        scene.RunFrames(3);
        EXPECT_EQ(Hub().currentDeathCount, c.deaths);
        if (below != nullptr) {
            // A smashed enemy is switched off and lies flat without its colliders.
            EXPECT_EQ(below->IsEnabled(), c.smashes == 0);
            EXPECT_EQ(below->GetComponent<BoxCollider2D>()->IsEnabled(), c.smashes == 0);
        }
    }
}

// The stomp is spread over two frames: the first notices the enemy, plays the sound and grants
// protection while the run goes on, and the physics step of the second stops the body and bounces
// it.
TEST(PlayerContactsTest, AStompStopsTheBodyDeadInTheNextStepThenBouncesItAndProtectsItBriefly) {
    PlayerTestScene scene;
    PlayerMovement& player = AddMortal(scene);
    player.enemySmashJumpForce = 500.0f;
    AddFloor(scene, "Walker", 0.0f, "Enemy").AddComponent<Enemy>();
    auto& probe = scene.WatchVelocity(player);
    scene.HoldKey("Right", true);
    scene.RunFrames(1);
    EXPECT_EQ(Count(scene, "sound", "Stomp"), 1);
    EXPECT_TRUE(player.immortal);
    EXPECT_GT(scene.Body(player).Velocity().x, 0.0f) << "running right";

    scene.RunFrames(1);
    EXPECT_EQ(probe.seen.back(), 0.0f) << "stopped dead before the bounce";
    // A force of 500 held for one step of 0.02 s on a mass of 1 gives a speed of 10.
    EXPECT_NEAR(scene.Body(player).Velocity().y, 500.0f * test::kStep, 1e-3f);
    // With the frame before, this makes 5 frames since the stomp, just the 0.1 s the protection
    // lasts.
    scene.RunFrames(4);
    EXPECT_FALSE(player.immortal) << "0.1 s of protection";
    EXPECT_EQ(Hub().currentDeathCount, 0);
}

struct BossCase {
    const char* name;
    int force;
    float playerX;  // the boss stands at x = 0
    bool smashable;
    float push;
};

TEST(PlayerContactsTest, TheBossBouncesThePlayerAwayFromItsMiddleByAWholeNumberPush) {
    const BossCase cases[] = {
        {"force 20 from the left: 0.9 rounds to 0", 20, -0.2f, true, 0.0f},
        {"force 20 from the right", 20, 0.2f, true, 0.0f},
        {"force 100 from the left: 4.5 rounds to 4", 100, -0.2f, true, -4.0f},
        {"force 100 from the right", 100, 0.2f, true, 4.0f},
        {"right above it pushes left", 100, 0.0f, true, -4.0f},
        {"a boss that cannot be hit still bounces", 100, 0.2f, false, 4.0f},
    };
    for (const BossCase& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerTestScene scene;
        PlayerMovement& player = AddMortal(scene, PlayerSetup().At(c.playerX, 0.0f));
        player.bossSmashJumpForce = c.force;
        Boss1& boss = MakeBoss(AddFloor(scene, "Boss", 0.0f, "Boss"));
        boss.canBeSmashed = c.smashable;
        scene.RunFrames(1);
        // Read in the frame that sets it, before a physics step has faded the push, so the whole
        // number can be compared exactly.
        EXPECT_EQ(player.customHorizontalForce, c.push);
        EXPECT_EQ(boss.lives, c.smashable ? 2 : 3);
        EXPECT_EQ(player.immortal, c.smashable) << "0.5 s of protection after a hit";
        EXPECT_EQ(Count(scene, "sound", "Stomp"), c.smashable ? 1 : 0);
        scene.RunFrames(1);
        // The upward bounce keeps the full force and is not rounded: 100 gives a speed of 2, and
        // 20 gives 0.4 although its sideways push is 0.
        EXPECT_NEAR(scene.Body(player).Velocity().y, static_cast<float>(c.force) * test::kStep, 1e-3f);
        EXPECT_EQ(Hub().currentDeathCount, 0);
    }
}

TEST(PlayerContactsTest, TheFinalBossStompEndsTheLevelWithoutStoppingGameTime) {
    PlayerTestScene scene;
    // Standing to the right of the boss's middle would normally push the player right, so the zero
    // push checked below shows that the last stomp skips it.
    PlayerMovement& player = AddMortal(scene, PlayerSetup().At(0.3f, 0.0f));
    World& world = scene.GetEngine().GetWorld();
    SceneObject& areaObject = world.CreateObject("Arena");
    auto& area = areaObject.AddComponent<CameraArea>();
    auto& camera = world.CreateObject("Camera").AddComponent<CameraBehaviour>();
    // The stomp reaches the arena through the camera's current area, so without this link the
    // check on followPlayer would have nothing to observe.
    camera.currentArea = &areaObject;
    Boss1& boss = MakeBoss(AddFloor(scene, "Boss", 0.0f, "Boss"));
    boss.lives = 1;
    scene.RunFrames(1);

    EXPECT_EQ(boss.lives, 0);
    EXPECT_FALSE(player.allowedToMove);
    EXPECT_TRUE(player.immortal);
    EXPECT_EQ(player.customHorizontalForce, 0.0f);
    EXPECT_TRUE(scene.Body(player).freezePositionX);
    EXPECT_TRUE(area.followPlayer);
    EXPECT_TRUE(camera.smashedBoss);
    EXPECT_TRUE(camera.isFollowingHelmet);
    // Unlike the goal, which sets the time scale to 0, the boss's end leaves game time running.
    EXPECT_EQ(scene.GetEngine().GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(scene.GetEngine().GetPrefs().GetInt("Level1 Passed"), 1) << "the level is finished";
    EXPECT_FALSE(Hub().canPause) << "the fade-out is on its way";
}

TEST(PlayerContactsTest, AnyColliderOfTheBossOrUnderItWakesItAtEveryOverlap) {
    PlayerTestScene scene;
    AddMortal(scene);
    SceneObject& bossObject = scene.AddBlock("Boss", {6.0f, 0.0f}, {1.0f, 1.0f}, "Boss");
    Boss1& boss = MakeBoss(bossObject);
    SceneObject& wall = scene.GetEngine().GetWorld().CreateObject("Wall");
    // Hidden at first and again between overlaps, so finding it active proves that a wake-up has
    // just happened.
    wall.SetActive(false);
    boss.wall = &wall;
    // The child carries no boss tag of its own; the tag and the Boss1 component sit on its parent,
    // where the overlap has to find them.
    SceneObject& sight = scene.GetEngine().GetWorld().CreateObject("Sight", &bossObject.GetTransform());
    // The boss stands at x = 6, out of the player's reach. Moving the child to the origin makes
    // its volume the one thing of the boss that the player overlaps.
    sight.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& volume = sight.AddComponent<BoxCollider2D>();
    volume.isTrigger = true;
    volume.size = {2.0f, 2.0f};
    // Each wake-up shows the arena's wall at once and lets the fight begin 2 s later.
    scene.RunFrames(1);
    EXPECT_TRUE(wall.IsActiveSelf());
    wall.SetActive(false);
    volume.SetEnabled(false);
    scene.RunFrames(1);
    EXPECT_FALSE(wall.IsActiveSelf());
    // Switching the volume back on begins a new overlap, and the boss must be woken again although
    // it was woken before.
    volume.SetEnabled(true);
    scene.RunFrames(1);
    EXPECT_TRUE(wall.IsActiveSelf());
    EXPECT_TRUE(boss.currentAction.empty());
    // These 2 s run out the delay of the latest wake-up, after which the fight opens with its
    // first action.
    scene.RunFrames(100);
    EXPECT_EQ(boss.currentAction, "Jump");
}

TEST(PlayerContactsTest, AnEnemysVolumeTellsItWhereThePlayerIsUntilThePlayerLeaves) {
    PlayerTestScene scene;
    PlayerMovement& player = AddMortal(scene);
    // Five units away, so the enemy's solid body cannot touch the player and its sight volume
    // alone is at work.
    SceneObject& walker = scene.AddBlock("Walker", {5.0f, 0.0f}, {1.0f, 1.0f}, "Enemy");
    auto& enemy = walker.AddComponent<Enemy>();
    SceneObject& sight = scene.GetEngine().GetWorld().CreateObject("Sight", &walker.GetTransform());
    sight.SetTag("Enemy");
    sight.GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    auto& volume = sight.AddComponent<BoxCollider2D>();
    volume.isTrigger = true;
    volume.size = {2.0f, 2.0f};
    scene.RunFrames(1);
    EXPECT_EQ(enemy.player, &player.GetObject());
    // Disabling the collider ends the overlap within this call, so the enemy has forgotten the
    // player before another frame runs.
    volume.SetEnabled(false);
    EXPECT_EQ(enemy.player, nullptr);
    EXPECT_EQ(Hub().currentDeathCount, 0) << "an overlap is never deadly";
}

TEST(PlayerContactsTest, ACoinIsAlwaysTakenAndCountsOnlyOutsideSpeedrunMode) {
    for (const bool speedrun : {false, true}) {
        SCOPED_TRACE(speedrun ? "speedrun" : "story");
        PlayerTestScene scene;
        AddMortal(scene);
        Hub().speedrun = speedrun;
        SceneObject& coin = scene.GetEngine().GetWorld().CreateObject("Coin");
        coin.SetTag("Coin");
        auto& trigger = coin.AddComponent<BoxCollider2D>();
        trigger.isTrigger = true;
        trigger.size = {0.5f, 0.5f};
        // Taken while the coin still exists: the plain reference must not be used after the coin
        // is destroyed, whereas this handle then tests as false.
        const Ref<SceneObject> taken = &coin;
        scene.RunFrames(1);
        EXPECT_FALSE(taken) << "destroyed";
        EXPECT_EQ(Count(scene, "sound", "Coin"), 1);
        EXPECT_EQ(Hub().currentCoinCount, speedrun ? 0 : 1);
    }
}

TEST(PlayerContactsTest, LeavingAnyPlatformsVolumeLetsGoOfThePlatformRecorded) {
    PlayerTestScene scene;
    PlayerMovement& player = AddMortal(scene);
    World& world = scene.GetEngine().GetWorld();
    std::vector<BoxCollider2D*> volumes;
    for (const char* name : {"PlatformA", "PlatformB"}) {
        SceneObject& platform = world.CreateObject(name);
        platform.SetTag("MovingPlatform");
        platform.AddComponent<Rigidbody2D>().bodyType = BodyType::Kinematic;
        auto& volume = platform.AddComponent<BoxCollider2D>();
        volume.isTrigger = true;
        volume.size = {2.0f, 2.0f};
        volumes.push_back(&volume);
        // A frame after each platform makes the overlaps begin one after the other, A and then B,
        // which settles which one was entered last.
        scene.RunFrames(1);
    }
    EXPECT_EQ(StateOf(player, "platformToFollow"), "PlatformB") << "the one entered last";
    // Leaves the volume of A, which is not the platform being followed. The exit clears the record
    // without comparing the two, so the player lets go of B as well.
    volumes[0]->SetEnabled(false);
    EXPECT_TRUE(StateOf(player, "platformToFollow").is_null()) << "though B is still overlapped";
}

TEST(PlayerContactsTest, AJumpOrbStopsTheFallBoostsThePlayerShakesTheCameraAndGoesAway) {
    ElementTestScene scene;
    PlayerMovement& player = AddMortal(scene, PlayerSetup().At(0.0f, 3.0f));
    player.jumpOrbForce = 600.0f;
    scene.Body(player).SetVelocity({2.0f, -5.0f});
    JumpOrb& orb = scene.AddOrb({0.0f, 3.0f});
    // Fifty frames, far more than the three run here, so the orb is still away when its collider
    // is checked.
    orb.respawnTime = 1.0f;
    scene.RunFrames(2);  // the overlap shows after the second step
    EXPECT_EQ(scene.Body(player).Velocity().y, 0.0f) << "the fall stopped";
    scene.RunFrames(1);  // the boost acts in the next one
    // The fall was cleared a step earlier, so the boost starts from zero and gives the full 600 x
    // 0.02 = 12 instead of being eaten up by the old downward speed.
    EXPECT_NEAR(scene.Body(player).Velocity().y, 600.0f * test::kStep, 1e-3f);
    EXPECT_FALSE(orb.GetComponent<Collider2D>()->IsEnabled());
    EXPECT_EQ(Count(scene, "sound", "JumpOrb"), 1);
    EXPECT_EQ(Count(scene, "shake", "JumpOrb"), 1);
}

TEST(PlayerContactsTest, TheGoalStopsControlAndGameTimeFreezesTheBodySidewaysAndSendsTheBalloonsOff) {
    PlayerTestScene scene;
    PlayerMovement& player = AddMortal(scene);
    World& world = scene.GetEngine().GetWorld();
    auto& camera = world.CreateObject("Camera").AddComponent<CameraBehaviour>();
    SceneObject& root = world.CreateObject("Goal");
    auto& flight = root.AddComponent<Animator>();
    // The goal stops game time, so an animator running on scaled time would stand still and not
    // reach the flight.
    flight.unscaledTime = true;
    flight.SetController("elements/Goal");
    // The trigger lies two levels below the object with the animator, so the overlap has to find
    // its way up past the holder to start the flight.
    SceneObject& holder = world.CreateObject("Holder", &root.GetTransform());
    SceneObject& goal = world.CreateObject("SNES", &holder.GetTransform());
    auto& trigger = goal.AddComponent<BoxCollider2D>();
    trigger.isTrigger = true;
    trigger.size = {0.8f, 0.8f};
    // The player is running when it reaches the goal, so the zero speed checked below comes from
    // the goal and not from standing still.
    scene.HoldKey("Right", true);
    scene.RunFrames(2);

    EXPECT_FALSE(player.allowedToMove);
    EXPECT_TRUE(player.immortal);
    EXPECT_FALSE(Hub().canPause);
    EXPECT_EQ(scene.Body(player).Velocity().x, 0.0f);
    EXPECT_TRUE(scene.Body(player).freezePositionX);
    EXPECT_EQ(camera.objectToFocus.Get(), &goal);
    EXPECT_TRUE(camera.isFollowingHelmet);
    EXPECT_EQ(scene.GetEngine().GetTime().TimeScale(), 0.0f);
    EXPECT_EQ(scene.GetEngine().GetPrefs().GetInt("Level1 Passed"), 1) << "the level is finished";
    // One more frame lets the animator take up the state it was sent to, with the time scale
    // already at 0.
    scene.RunFrames(1);
    EXPECT_EQ(flight.CurrentStateName(), "Fly") << "on real time while game time stands still";
}

}  // namespace
}  // namespace leapling
