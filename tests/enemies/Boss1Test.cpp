// The boss on the shipped prefab in a code-built arena: its lives, blink and protection, its death, the leap at
// the player, its facing, landings, the lives bar, the rhythm of its leaps and the wall that closes the arena.

#include "enemies/Boss1.h"
#include "enemies/EnemyTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "support/Reported.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace leapling {
namespace {

using test::Count;
using test::EnemyTestScene;
using test::Reported;

// The boss's box is 2.2 x 2 with its bottom 1.5 below the pivot; the arena's floor top is at 0.
constexpr float kBossStandingY = 1.5f;
constexpr float kGravity = 9.81f * 3.0f;  // the prefab's gravity scale
constexpr float kStep = test::kStep;

// Each test gets its own fixture, and so its own scene, event log, player and wall. Within a
// single test the scene is shared, so sounds, shakes and particles add up over everything that
// test does.
class Boss1Test : public ::testing::Test {
protected:
    // The player is a bare object with no body or collider. It gives the boss something to aim at
    // and can neither fall nor be touched, so the tests stay free of contacts.
    Boss1Test() {
        scene_.AddEnemyServices();
        scene_.AddFloor(-20.0f, 20.0f, 0.0f);
        World& world = scene_.GetEngine().GetWorld();
        player_ = &world.CreateObject("Player");
        wall_ = &scene_.Spawn("enemies/BossWall", {-12.0f, 0.0f});
    }

    // The prefab must carry a Boss1, as the pointer is dereferenced unchecked. The player and the
    // wall belong to the scene, so they are handed over after the copy is made and before a frame
    // runs.
    Boss1& SpawnBoss(Vector2 at = {0.0f, kBossStandingY}) {
        SceneObject& object = scene_.Spawn("enemies/Boss", at);
        Boss1& boss = *object.GetComponent<Boss1>();
        boss.player = player_;
        boss.wall = wall_;
        return boss;
    }

    void PutPlayer(Vector2 at) { player_->GetTransform().SetPosition(Vector3{at}); }

    EnemyTestScene scene_;
    SceneObject* player_ = nullptr;
    SceneObject* wall_ = nullptr;
};

// Frames last 0.02 s, so 1.5 s of protection is 75 frames: 40 + 34 leave the boss protected at
// 1.48 s and one more frame ends it.
TEST_F(Boss1Test, AHitCostsALifeBlinksAndProtectsForOneAndAHalfSecondsDuringWhichStompsDoNothing) {
    Boss1& boss = SpawnBoss();
    // A boss that has not been woken cannot be smashed. Without this line the check that the hit
    // takes the flag away would pass even if the hit left it alone.
    boss.canBeSmashed = true;
    PutPlayer({-8.0f, 0.5f});
    scene_.RunFrames(1);
    auto& sprite = *boss.GetComponent<SpriteRenderer>();

    // The first hit arrives by name and the second as a direct call, so the test also covers the
    // message route.
    boss.GetObject().SendMessage("RemoveLife");
    EXPECT_EQ(boss.lives, 2);
    EXPECT_FALSE(boss.canBeSmashed);
    EXPECT_FALSE(sprite.IsEnabled()) << "the blink's first phase";
    // The second hit falls 0.8 s into the protection. It must neither cost a life nor restart the
    // time, or the boss would still be protected at frame 75.
    scene_.RunFrames(40);
    boss.RemoveLife();
    EXPECT_EQ(boss.lives, 2) << "protected";
    scene_.RunFrames(34);
    EXPECT_FALSE(boss.canBeSmashed);
    scene_.RunFrames(1);
    EXPECT_TRUE(boss.canBeSmashed) << "1.5 s after the hit";
    // Eight phases of 0.15 s: hidden, shown, ... shown again after 1.2 s.
    EXPECT_TRUE(sprite.IsEnabled());
    EXPECT_EQ(Count(scene_, "particles", "Boss1Death"), 0);
}

TEST_F(Boss1Test, TheLastLifeBurstsTheBossAtOnceAndFinishesTheLevel) {
    Boss1& boss = SpawnBoss();
    boss.canBeSmashed = true;
    // An armed jump with no delay puts the boss into its crouch within five frames. The crouch
    // lasts 0.35 s, about 17 frames, so the hit lands before take-off.
    boss.currentAction = "Jump";
    boss.jumpDelay = 0.0f;
    boss.lives = 1;
    PutPlayer({-8.0f, 0.5f});
    // Stomped while it crouches for a leap.
    scene_.RunFrames(5);
    // If the boss were not crouching here, the missing jump sound at the end would prove nothing.
    ASSERT_EQ(boss.GetComponent<Animator>()->CurrentStateName(), "Jump");
    boss.RemoveLife();
    EXPECT_EQ(boss.lives, 0);
    EXPECT_TRUE(boss.canBeSmashed) << "no protection";
    EXPECT_EQ(Count(scene_, "particles", "Boss1Death"), 1);
    EXPECT_FALSE(boss.GetComponent<SpriteRenderer>()->IsEnabled());
    for (const Collider2D* collider : boss.GetObject().GetComponents<Collider2D>()) {
        EXPECT_FALSE(collider->IsEnabled());
    }
    EXPECT_EQ(boss.currentAction, "");
    EXPECT_FALSE(boss.lights->IsActiveSelf());
    EXPECT_EQ(scene_.GetEngine().GetPrefs().GetInt("Level1 Passed"), 1) << "the hub finished the level";
    // 60 frames are 1.2 s, as long as a full blink and well beyond the crouch, so a leftover timer
    // of either kind would have shown itself.
    scene_.RunFrames(60);
    EXPECT_FALSE(boss.GetComponent<SpriteRenderer>()->IsEnabled()) << "no blink brings it back";
    EXPECT_EQ(Count(scene_, "sound", "Boss1_Jump"), 0) << "nor does the leap it was crouching for";
    EXPECT_EQ(Count(scene_, "sound", "Boss1_Stomp"), 0);
}

struct LeapCase {
    const char* name;
    Vector2 player;  // from the boss's pivot
    float side;      // the pointer's forward x
};

// The sideways push uses the full distance, not its horizontal part. For the player at (4, 3) the
// distance is 5, so x gets 5 * 0.1 = half of the jump force and y all of it; one step turns a
// force into force * kStep of velocity.
TEST_F(Boss1Test, ALeapPushesTowardsThePlayerInProportionToItsDistanceAndAlwaysUpByTheJumpForce) {
    const LeapCase cases[] = {
        {"10 to the right: as far as it is high", {10.0f, 0.0f}, 1.0f},
        {"5 to the left", {-5.0f, 0.0f}, -1.0f},
        {"4 to the right and 3 up: 5 away", {4.0f, 3.0f}, 1.0f},
        {"straight above: straight up", {0.0f, 3.0f}, 0.0f},
    };
    for (const LeapCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyTestScene& scene = scene_;
        // The floor ends at x = 20, so here the boss hangs in empty space. With its gravity off as
        // well, neither a landing nor a fall changes the velocity that the leap gives it.
        Boss1& boss = SpawnBoss({30.0f, 20.0f});
        boss.GetComponent<Rigidbody2D>()->gravityScale = 0.0f;
        PutPlayer({30.0f + c.player.x, 20.0f + c.player.y});
        scene.RunFrames(1);
        boss.ApplyJump();
        scene.RunFrames(1);
        EXPECT_EQ(boss.currentState, "Jumping");
        const Vector2 velocity = boss.GetComponent<Rigidbody2D>()->Velocity();
        EXPECT_NEAR(velocity.x, c.side * boss.jumpForce * c.player.Length() * 0.1f * kStep, 1e-3f);
        EXPECT_NEAR(velocity.y, boss.jumpForce * kStep, 1e-3f);
        EXPECT_EQ(Reported(boss, "pointer"), "Pointer");
        // The cases share one scene, so the old boss is removed before the next is spawned in the
        // same place. Its jump sound stays in the log, which is why the count after the loop is 4.
        boss.GetObject().Destroy();
    }
    EXPECT_EQ(Count(scene_, "sound", "Boss1_Jump"), 4);
}

TEST_F(Boss1Test, ItTurnsToThePlayerOnlyOnTheGroundAndNotForAPlayerRightAboveIt) {
    Boss1& boss = SpawnBoss();
    auto& sprite = *boss.GetComponent<SpriteRenderer>();
    PutPlayer({5.0f, 0.5f});
    scene_.RunFrames(1);
    EXPECT_TRUE(sprite.flipX) << "the art faces left: mirrored, it looks right";
    // flipX mirrors just the drawn sprite, so the lights are turned separately and have to agree
    // with it.
    EXPECT_FLOAT_EQ(boss.lights->GetTransform().LocalEulerAngles().y, 180.0f);
    PutPlayer({0.0f, 4.0f});
    scene_.RunFrames(1);
    EXPECT_TRUE(sprite.flipX) << "right above: unchanged";
    PutPlayer({-5.0f, 0.5f});
    scene_.RunFrames(1);
    EXPECT_FALSE(sprite.flipX);
    EXPECT_FLOAT_EQ(boss.lights->GetTransform().LocalEulerAngles().y, 0.0f);

    // One frame of falling from 8 leaves the boss far above the floor. The player is now on its
    // right, which on the ground would set flipX, so an unchanged false shows that the facing is
    // kept.
    boss.GetComponent<Rigidbody2D>()->SetPosition({0.0f, 8.0f});
    PutPlayer({5.0f, 0.5f});
    scene_.RunFrames(1);
    EXPECT_FALSE(sprite.flipX) << "in the air it keeps its facing";
}

TEST_F(Boss1Test, EveryLandingStompsShakesAndStopsTheBossButStandingThereAtTheStartIsNoLanding) {
    Boss1& standing = SpawnBoss({-6.0f, kBossStandingY});
    // It falls 2.5 units to its standing height. At 29.43 units per second squared that takes
    // about 0.41 s, or 21 frames, well inside the loop's 60.
    Boss1& falling = SpawnBoss({6.0f, 4.0f});
    // The sideways speed gives the landing something to stop; a straight fall would end at rest on
    // the floor anyway.
    falling.GetComponent<Rigidbody2D>()->SetVelocity({3.0f, 0.0f});
    PutPlayer({0.0f, 0.5f});
    int landedAt = -1;
    for (int frame = 0; frame < 60 && landedAt < 0; ++frame) {
        scene_.RunFrames(1);
        if (Count(scene_, "sound", "Boss1_Stomp") > 0) landedAt = frame;
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_EQ(Count(scene_, "shake", "CameraShakeBoss1"), 1);
    EXPECT_EQ(falling.GetComponent<Rigidbody2D>()->Velocity().Length(), 0.0f) << "stopped dead";
    scene_.RunFrames(30);
    EXPECT_EQ(Count(scene_, "sound", "Boss1_Stomp"), 1) << "one landing, and none for the one that stood";
    // The standing boss did register the ground, so its silence is not that of a boss that never
    // noticed the floor.
    EXPECT_TRUE(Reported(standing, "wasGrounded").get<bool>());
}

TEST_F(Boss1Test, TheLivesBarEasesAFifthOfItsGapPerTwentyFifthOfASecond) {
    Boss1& boss = SpawnBoss();
    boss.lives = 2;
    PutPlayer({-8.0f, 0.5f});
    Slider& bar = *boss.livesSlider;
    ASSERT_EQ(bar.value, 1.0f);
    scene_.RunFrames(1);
    // The bar aims at 2 of 3 lives. One step closes 5 * 0.02 = a tenth of the gap of 1/3, so it
    // goes from 1 to about 0.967.
    EXPECT_NEAR(bar.value, 1.0f + (2.0f / 3.0f - 1.0f) * 5.0f * kStep, 1e-5f);
    // After 200 more steps 0.9 to the power of 200 of the gap is left, far below the tolerance.
    scene_.RunFrames(200);
    EXPECT_NEAR(bar.value, 2.0f / 3.0f, 1e-4f);
}

TEST_F(Boss1Test, ItLeapsOneArmedJumpAtATimeAndWalksItsStatesFromIdleToJumpingToLanded) {
    Boss1& boss = SpawnBoss();
    boss.currentAction = "Jump";
    PutPlayer({-4.0f, 0.5f});
    std::vector<std::string> states{boss.currentState};
    std::vector<int> takeOffs;
    // The boss starts on the ground, so frame 0 stands in for a landing. That pairs takeOffs[i]
    // with the landing before it.
    std::vector<int> landings{0};
    for (int frame = 0; frame < 300; ++frame) {
        scene_.RunFrames(1);
        // States are noted when they change, and one that came and went within a frame would be
        // missed. After a landing the state reads "Jump", so whatever is not "Jumping" counts as a
        // landing.
        if (boss.currentState == states.back()) continue;
        states.push_back(boss.currentState);
        (boss.currentState == "Jumping" ? takeOffs : landings).push_back(frame);
    }
    const std::vector<std::string> expected{"Idle", "Jumping", "Jump", "Jumping", "Jump", "Jumping"};
    EXPECT_EQ(states, expected);
    EXPECT_EQ(Count(scene_, "sound", "Boss1_Jump"), 3);
    EXPECT_EQ(Count(scene_, "sound", "Boss1_Stomp"), 2);
    // Each leap takes off jumpDelay (1 s) after the landing, plus the crouch (0.35 s): however many frames it
    // stands there, it arms one leap at a time.
    ASSERT_EQ(takeOffs.size(), 3u);
    // 1.35 s are 67.5 steps of 0.02 s; the tolerance of 2 takes in the rounding to whole frames.
    for (size_t i = 0; i < takeOffs.size(); ++i) EXPECT_NEAR(takeOffs[i] - landings[i], 67.5, 2.0) << i;
}

TEST_F(Boss1Test, AWakeUpClosesTheArenaOnceAndTheFightBeginsTwoSecondsLater) {
    Boss1& boss = SpawnBoss();
    PutPlayer({-8.0f, 0.5f});
    scene_.RunFrames(1);
    ASSERT_FALSE(wall_->IsActiveSelf());
    ASSERT_EQ(boss.currentAction, "") << "the stage's boss waits";
    boss.Enable(2.0f);
    EXPECT_TRUE(wall_->IsActiveSelf()) << "at once";
    scene_.RunFrames(50);
    // The second call comes 1 s into the wait. Had it restarted the countdown, the boss would
    // still be waiting at frame 100, where the fight has to begin.
    boss.Enable(2.0f);
    scene_.RunFrames(49);
    EXPECT_FALSE(boss.canBeSmashed);
    EXPECT_FALSE(boss.livesSlider->GetObject().IsActiveSelf());
    scene_.RunFrames(1);
    EXPECT_TRUE(boss.canBeSmashed);
    EXPECT_EQ(boss.currentAction, "Jump");
    EXPECT_TRUE(boss.livesSlider->GetObject().IsActiveSelf());
    // The wall rose once: one rumble, a shake as it starts and as it stands.
    EXPECT_EQ(Count(scene_, "sound", "WallRumble"), 1);
    EXPECT_EQ(Count(scene_, "shake", "CameraShakeBoss1"), 2);
}

}  // namespace
}  // namespace leapling
