// The walking enemy: patrol turns at walls and ledges, the chase of a player inside its detection volume, and
// stomps from above against contacts from the side, on the shipped enemy prefabs in code-built scenes.

#include "elements/Shooting.h"
#include "enemies/Enemy.h"
#include "enemies/EnemyAutoDash.h"
#include "enemies/EnemyTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Dash.h"
#include "shell/UserInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace leapling {
namespace {

using test::Count;
using test::EnemyTestScene;
using test::FaceLeft;
using test::FacesLeft;
using test::PlayerSetup;

// The shipped walker stands on a floor whose top is 0 with its pivot 0.5 above it.
constexpr float kStandingY = 0.5f;

// Facing is sampled after each frame and a turn is counted when it differs from the last sample,
// so one walk gives both turning points: right to the wall, back to the ledge, then right again.
TEST(EnemyTest, APatrolTurnsAtTheWallAndAtTheLedgeAndNeverWalksOff) {
    EnemyTestScene scene;
    scene.AddFloor(-2.0f, 8.0f, 0.0f);
    scene.AddBlock("Wall", {8.5f, 1.0f}, {1.0f, 2.0f});
    SceneObject& walker = scene.Spawn("enemies/Walker", {4.0f, kStandingY});
    float lowest = 4.0f;
    float highest = 4.0f;
    int turns = 0;
    bool left = false;
    for (int frame = 0; frame < 500; ++frame) {
        scene.RunFrames(1);
        const Vector3 at = walker.GetTransform().Position();
        lowest = std::min(lowest, at.x);
        highest = std::max(highest, at.x);
        ASSERT_NEAR(at.y, kStandingY, 0.02f) << "frame " << frame;
        if (FacesLeft(walker) != left) ++turns;
        left = FacesLeft(walker);
    }
    // The wall ray reaches half the 0.8 box plus 0.5 from the pivot; the ledge ray starts 1 ahead of it.
    EXPECT_NEAR(highest, 8.0f - 0.9f, 0.06f);
    // Walking left, the ray passes the floor's end at -2 once the pivot passes -1; the tolerance
    // leaves room for the distance covered in the step that notices it.
    EXPECT_NEAR(lowest, -2.0f + 1.0f, 0.06f);
    EXPECT_EQ(turns, 2);
    EXPECT_FALSE(left) << "turned back at the ledge";
}

struct Box {
    Vector2 centre;
    Vector2 size;
    int depth = 0;  // 0: scenery; 1: a child of the walker; 2: a grandchild
};

struct TurnCase {
    const char* name;
    std::vector<Box> boxes;  // besides the floor from -3 to 0.5 whose top is 0, the walker at x = 0 facing right
    bool turns;
};

// Each case gets a new scene and a single frame, so the facing afterwards shows one decision.
// Paired cases put a box just inside and just outside a ray's reach: the step down has its top at
// -0.45 in one and -0.55 in the other, around the ray's end at 0.5 - 1 = -0.5.
TEST(EnemyTest, OneFrameOfPatrolTurnsAtAWallOrALedgeButNotAtBothOrAtItsOwnColliders) {
    // Spans x 0.5 to 3 with its top at 0, so it carries on from the base floor without a gap and
    // lies under the ledge ray at x = 1.
    const Box floorAhead{{1.75f, -0.5f}, {2.5f, 1.0f}};
    // Spans x 0.7 to 0.8 and y 0.2 to 2. Its near face is within 0.9 of the pivot, and it ends
    // short of x = 1, so the ledge ray cannot take it for ground.
    const Box wall{{0.75f, 1.1f}, {0.1f, 1.8f}};
    const TurnCase cases[] = {
        {"open floor ahead", {floorAhead}, false},
        {"a wall within 0.9 of the pivot", {floorAhead, wall}, true},
        {"a wall just beyond it", {floorAhead, {{1.0f, 1.1f}, {0.1f, 1.8f}}}, false},
        {"a ledge", {}, true},
        {"a wall and a ledge cancel out", {wall}, false},
        {"a step down within the ray's reach of 1 below the pivot", {{{1.75f, -0.95f}, {2.5f, 1.0f}}}, false},
        {"a step down beyond it", {{{1.75f, -1.05f}, {2.5f, 1.0f}}}, true},
        {"a post right under the ray's start, 1 ahead", {{{1.0f, -0.5f}, {0.1f, 1.0f}}}, false},
        {"a post short of it", {{{0.85f, -0.5f}, {0.1f, 1.0f}}}, true},
        {"its child's box is no wall", {floorAhead, {wall.centre, wall.size, 1}}, false},
        {"its grandchild's box is", {floorAhead, {wall.centre, wall.size, 2}}, true},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyTestScene scene;
        scene.AddFloor(-3.0f, 0.5f, 0.0f);
        SceneObject& walker = scene.Spawn("enemies/Walker", {0.0f, kStandingY});
        World& world = scene.GetEngine().GetWorld();
        for (const Box& box : c.boxes) {
            if (box.depth == 0) {
                scene.AddBlock("Box", box.centre, box.size);
                continue;
            }
            Transform* parent = &walker.GetTransform();
            if (box.depth == 2) parent = &world.CreateObject("Holder", parent).GetTransform();
            SceneObject& part = world.CreateObject("Part", parent);
            // The layer the floor is on too, so the part differs from the plain wall just by its
            // place in the hierarchy.
            part.SetLayer(scene.GetEngine().GetProject().LayerIndex("Ground"));
            // This is a world position: the walker's pivot is at y 0.5, so a local one would put
            // the box half a unit too high.
            part.GetTransform().SetPosition(Vector3{box.centre});
            part.AddComponent<BoxCollider2D>().size = box.size;
        }
        scene.RunFrames(1);
        EXPECT_EQ(FacesLeft(walker), c.turns);
    }
}

TEST(EnemyTest, AChaseStartsWhenThePlayerEntersTheVolumeAndFallsBackToPatrolWhenItLeaves) {
    EnemyTestScene scene;
    scene.AddEnemyServices();
    scene.AddFloor(-20.0f, 30.0f, 0.0f);
    PlayerMovement& player = scene.AddPlayer(PlayerSetup().At(2.0f, 0.6f));
    SceneObject& chaser = scene.Spawn("enemies/Chaser", {5.0f, kStandingY});
    auto& enemy = *chaser.GetComponent<Enemy>();
    scene.RunFrames(2);
    EXPECT_EQ(enemy.player, &player.GetObject()) << "inside its 8-wide volume";
    EXPECT_TRUE(FacesLeft(chaser)) << "towards the player";
    EXPECT_FLOAT_EQ(chaser.GetComponent<Rigidbody2D>()->Velocity().x, -2.5f);

    // Straight above it the player is on its right.
    scene.Body(player).SetPosition({chaser.GetTransform().Position().x, 2.0f});
    scene.RunFrames(2);
    EXPECT_FALSE(FacesLeft(chaser));

    // Gone from the volume: the chaser patrols on the way it faces, no longer turning to the player.
    FaceLeft(chaser);
    // The player is now far to the right while the chaser was turned left by hand, so one that
    // still followed the player would turn round. The floor reaches x = 30 and still lies under
    // the player.
    scene.Body(player).SetPosition({25.0f, 0.6f});
    scene.RunFrames(3);
    EXPECT_EQ(enemy.player, nullptr);
    EXPECT_TRUE(FacesLeft(chaser));
    EXPECT_FLOAT_EQ(chaser.GetComponent<Rigidbody2D>()->Velocity().x, -2.5f);
    EXPECT_EQ(UserInterface::instance->currentDeathCount, 0);
}

TEST(EnemyTest, AChaserAtALedgeLeavesItsBodyAlone) {
    for (const bool ledge : {false, true}) {
        SCOPED_TRACE(ledge ? "at a ledge" : "on open floor");
        EnemyTestScene scene;
        scene.AddEnemyServices();
        // With the floor ending at 0.5, the ray 1 ahead of the chaser at x = 0 finds no ground.
        // The player is 3 to the right in both runs, so the chaser faces right in both and just
        // its speed differs.
        scene.AddFloor(-5.0f, ledge ? 0.5f : 10.0f, 0.0f);
        scene.AddPlayer(PlayerSetup().At(3.0f, 0.6f));
        SceneObject& chaser = scene.Spawn("enemies/Chaser", {0.0f, kStandingY});
        scene.RunFrames(3);
        EXPECT_FALSE(FacesLeft(chaser));
        EXPECT_FLOAT_EQ(chaser.GetComponent<Rigidbody2D>()->Velocity().x, ledge ? 0.0f : 2.5f);
    }
}

struct StompCase {
    const char* name;
    bool fromAbove;  // the player falls onto the walker; else the walker walks into it
    bool smashable;
    // The exact count after 60 frames, so a second death in that time fails the case as well.
    int deaths;
};

TEST(EnemyTest, AStompFromAboveFlattensTheWalkerForThreeSecondsAndAnyOtherTouchKills) {
    const StompCase cases[] = {
        {"landing on it", true, true, 0},
        {"landing on one that cannot be smashed", true, false, 1},
        {"walked into from the side", false, true, 1},
    };
    for (const StompCase& c : cases) {
        SCOPED_TRACE(c.name);
        EnemyTestScene scene;
        scene.AddEnemyServices();
        scene.AddFloor(-10.0f, 10.0f, 0.0f);
        // Falling from 1.8 brings the player down on the walker at x = 0; placed at x = 2 it
        // stands in the way of the walker, which sets off to the right.
        const PlayerSetup setup =
            c.fromAbove ? PlayerSetup().At(0.0f, 1.8f).Gravity(1.0f) : PlayerSetup().At(2.0f, 0.6f);
        PlayerMovement& player = scene.AddPlayer(setup);
        player.groundLayerMask = {"Ground", "Enemy"};
        player.enemySmashJumpForce = 400.0f;
        player.respawnTime = 0.5f;
        SceneObject& walker = scene.Spawn("enemies/Walker", {0.0f, kStandingY});
        walker.GetComponent<Enemy>()->canBeSmashed = c.smashable;
        // The plain reference dangles once the walker is destroyed, while the Ref then reads
        // false, so the final checks ask the Ref.
        const Ref<SceneObject> alive = &walker;
        scene.RunFrames(60);
        EXPECT_EQ(UserInterface::instance->currentDeathCount, c.deaths);
        if (!c.fromAbove || !c.smashable) {
            EXPECT_TRUE(walker.GetComponent<Enemy>()->IsEnabled());
            continue;
        }
        const std::vector<GameEvent> stomps = scene.Events("sound");
        ASSERT_EQ(Count(scene, "sound", "Stomp"), 1);
        EXPECT_FALSE(walker.GetComponent<Enemy>()->IsEnabled());
        EXPECT_EQ(walker.GetComponent<Animator>()->CurrentStateName(), "Smashed");
        for (const Collider2D* collider : walker.GetComponentsInChildren<Collider2D>()) {
            EXPECT_FALSE(collider->IsEnabled());
        }
        const auto& body = *walker.GetComponent<Rigidbody2D>();
        // With its colliders off nothing holds the body up, so gravity has to be off too or it
        // would sink through the floor.
        EXPECT_EQ(body.gravityScale, 0.0f);
        EXPECT_EQ(body.Velocity().Length(), 0.0f);

        // Gone 3 s (150 steps) after the frame of the stomp, whatever its animation does.
        int stompFrame = 0;
        for (const GameEvent& event : stomps) {
            if (event.name == "Stomp") stompFrame = static_cast<int>(event.frame);
        }
        const int now = static_cast<int>(scene.GetEngine().GetTime().FrameCount());
        // Runs up to frame stompFrame + 149: for a stomp in frame 20 and now at 60 that is 109
        // more, ending at 169. The walker must exist then and be gone two frames later, which
        // allows one frame either side of the 150 steps.
        scene.RunFrames(stompFrame + 149 - now);
        EXPECT_TRUE(alive);
        scene.RunFrames(2);
        EXPECT_FALSE(alive);
    }
}

// A stomped enemy fades away well before it is removed, so its flattened body never lies on the floor like a pad.
TEST(EnemyTest, AStompedEnemyFadesOutBeforeItIsRemoved) {
    for (const char* prefab : {"enemies/Walker", "enemies/Chaser", "enemies/TurretWalker", "enemies/Ghost"}) {
        SCOPED_TRACE(prefab);
        EnemyTestScene scene;
        scene.AddEnemyServices();
        scene.AddFloor(-10.0f, 10.0f, 0.0f);
        SceneObject& enemy = scene.Spawn(prefab, {0.0f, kStandingY});
        const Ref<SceneObject> alive = &enemy;
        scene.RunFrames(1);
        enemy.GetComponent<Enemy>()->Smash();
        // The search takes in children, so a turret mounted on the enemy is covered. The raw
        // pointers hold just as long as the enemy exists, hence the check of the Ref before the
        // loop that reads them.
        const std::vector<SpriteRenderer*> sprites = enemy.GetComponentsInChildren<SpriteRenderer>();
        ASSERT_FALSE(sprites.empty());
        scene.RunFrames(6);
        EXPECT_GT(sprites.front()->color.a, 0.4f) << "the flattened body shows first";
        scene.RunFrames(84);  // 1.5 s after the stomp
        ASSERT_TRUE(alive);
        for (const SpriteRenderer* sprite : sprites) {
            SCOPED_TRACE(sprite->GetObject().Name());
            EXPECT_EQ(sprite->color.a, 0.0f) << "gone from sight, a turret on its back too, before the object goes";
        }
    }
}

// The checks right after the two Smash() calls run with no frame in between, so the turret, the
// volume and the dash have to change within the call itself.
TEST(EnemyTest, AStompSwitchesOffTheTurretSilencesTheEnemyAndSendsADasherOffOnceMore) {
    EnemyTestScene scene;
    scene.AddEnemyServices();
    scene.AddFloor(-10.0f, 10.0f, 0.0f);
    SceneObject& gunner = scene.Spawn("enemies/TurretWalker", {-4.0f, kStandingY});
    auto& hum = scene.GetEngine().GetWorld().CreateObject("Hum", &gunner.GetTransform()).AddComponent<AudioSource>();
    SceneObject& ghost = scene.Spawn("enemies/Ghost", {4.0f, 3.0f});
    // One frame lets the turret fire and the ghost begin its half-second wait, so the stomp
    // arrives with a dash pending.
    scene.RunFrames(1);
    ASSERT_EQ(Count(scene, "sound", "TurretShot"), 1) << "an automatic turret fires at once";
    ASSERT_TRUE(ghost.GetComponent<EnemyAutoDash>()->IsEnabled());

    gunner.GetComponent<Enemy>()->Smash();
    ghost.GetComponent<Enemy>()->Smash();
    EXPECT_FALSE(gunner.GetComponent<Shooting>()->IsEnabled());
    EXPECT_EQ(hum.volume, 0.0f);
    EXPECT_FALSE(ghost.GetComponent<EnemyAutoDash>()->IsEnabled());
    const auto& dash = *ghost.GetComponent<Dash>();
    EXPECT_TRUE(dash.dashing) << "a fresh dash";

    // The dasher was waiting to dash when it was stomped: that dash never comes, only the stomp's.
    scene.RunFrames(2);
    EXPECT_NEAR(std::abs(ghost.GetComponent<Rigidbody2D>()->Velocity().x), dash.dashSpeed, 1e-4f);
    // Together with the 2 frames before, this outlasts the 25-frame wait and a 1 s dash of 50
    // frames, yet stays short of the 150 steps until removal, so the ghost and its components can
    // still be read.
    scene.RunFrames(140);
    EXPECT_FALSE(dash.dashing);
    // The pending dash would have played this sound on starting, while the stomp's dash plays
    // none, so zero shows that the pending one never came.
    EXPECT_EQ(Count(scene, "sound", "Ghost_Dash"), 0);
    EXPECT_EQ(Count(scene, "sound", "TurretShot"), 1);
}

}  // namespace
}  // namespace leapling
