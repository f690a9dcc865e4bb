// The dashing enemy on the shipped ghost prefab: it turns at rest, waits half a second of game time and dashes
// through its Dash component, back and forth between walls, stretched while it moves.

#include "enemies/EnemyAutoDash.h"
#include "enemies/EnemyTestScene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "player/Dash.h"
#include "support/Reported.h"

#include <gtest/gtest.h>

#include <vector>

namespace leapling {
namespace {

using test::Count;
using test::EnemyTestScene;
using test::Reported;

// Half a second of 0.02 s frames.
constexpr int kWaitFrames = 25;

struct Ghost {
    SceneObject& object;
    EnemyAutoDash& dasher;
    Dash& dash;
    Rigidbody2D& body;
    SpriteRenderer& sprite;
};

Ghost SpawnGhost(EnemyTestScene& scene, Vector2 position) {
    SceneObject& object = scene.Spawn("enemies/Ghost", position);
    return {object, *object.GetComponent<EnemyAutoDash>(), *object.GetComponent<Dash>(),
            *object.GetComponent<Rigidbody2D>(), *object.GetComponentInChildren<SpriteRenderer>()};
}

TEST(EnemyAutoDashTest, AtRestItTurnsInItsFirstStepAndDashesLeftHalfASecondLaterWithItsSound) {
    EnemyTestScene scene;
    scene.AddEnemyServices();
    Ghost ghost = SpawnGhost(scene, {0.0f, 3.0f});
    scene.RunFrames(1);
    EXPECT_FALSE(ghost.dasher.lookingRight);
    EXPECT_TRUE(ghost.sprite.flipX) << "mirrored when looking left";
    EXPECT_TRUE(Reported(ghost.dasher, "delaying").get<bool>());

    scene.RunFrames(kWaitFrames - 1);
    EXPECT_FALSE(ghost.dash.dashing) << "not before 0.5 s";
    scene.RunFrames(1);
    EXPECT_TRUE(ghost.dash.dashing);
    EXPECT_FALSE(Reported(ghost.dasher, "delaying").get<bool>());
    ASSERT_EQ(Count(scene, "sound", "Ghost_Dash"), 1);
    scene.RunFrames(2);
    EXPECT_FLOAT_EQ(ghost.body.Velocity().x, -ghost.dash.dashSpeed);
}

TEST(EnemyAutoDashTest, ADashIntoAWallEndsThereAndTheGhostDashesBackHalfASecondAfterComingToRest) {
    EnemyTestScene scene;
    scene.AddEnemyServices();
    scene.AddBlock("LeftWall", {-2.5f, 3.0f}, {1.0f, 4.0f});
    Ghost ghost = SpawnGhost(scene, {0.0f, 3.0f});
    // Turn, wait, dash left: 1.6 units to the wall at 6 units per second, well inside the 1 s dash.
    std::vector<int> starts;
    std::vector<int> stops;
    bool dashing = false;
    for (int frame = 0; frame < 90; ++frame) {
        scene.RunFrames(1);
        if (ghost.dash.dashing && !dashing) starts.push_back(frame);
        if (!ghost.dash.dashing && dashing) stops.push_back(frame);
        dashing = ghost.dash.dashing;
    }
    ASSERT_EQ(starts.size(), 2u);
    ASSERT_GE(stops.size(), 1u);
    EXPECT_LT(stops[0] - starts[0], 20) << "blocked: ended long before its 1 s";
    EXPECT_TRUE(ghost.dasher.lookingRight) << "dashing back";
    EXPECT_FALSE(ghost.sprite.flipX);
    EXPECT_GT(ghost.body.Velocity().x, 0.0f);
    // It came to rest as the first dash ended, turned in the next step and waited half a second.
    EXPECT_NEAR(starts[1] - stops[0], kWaitFrames + 1, 1);
}

TEST(EnemyAutoDashTest, TheWaitStandsStillWhileTheGameIsPaused) {
    EnemyTestScene scene;
    scene.AddEnemyServices();
    Ghost ghost = SpawnGhost(scene, {0.0f, 3.0f});
    scene.RunFrames(10);
    scene.GetEngine().GetTime().SetTimeScale(0.0f);
    scene.RunFrames(100);
    EXPECT_FALSE(ghost.dash.dashing);
    scene.GetEngine().GetTime().SetTimeScale(1.0f);
    scene.RunFrames(kWaitFrames - 10);
    EXPECT_FALSE(ghost.dash.dashing);
    scene.RunFrames(1);
    EXPECT_TRUE(ghost.dash.dashing) << "0.5 s of game time after the turn";
}

TEST(EnemyAutoDashTest, ItStretchesWithItsSpeedAndIsExactlyUnitSizedAtRestOrWithoutAScalingFactor) {
    for (const float factor : {0.0f, 0.15f}) {
        SCOPED_TRACE(factor);
        EnemyTestScene scene;
        scene.AddEnemyServices();
        Ghost ghost = SpawnGhost(scene, {0.0f, 3.0f});
        ghost.object.GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});
        ghost.dasher.scalingFactor = factor;
        scene.RunFrames(1);
        EXPECT_EQ(ghost.object.GetTransform().LocalScale(), (Vector3{1.0f, 1.0f, 1.0f})) << "the scene's scale is lost";
        scene.RunFrames(kWaitFrames + 5);
        ASSERT_TRUE(ghost.dash.dashing);
        // Full stretch at 6 units per second is 0.9 of the way to (1.3, 0.75, 1).
        const Vector3 expected = factor == 0.0f ? Vector3{1.0f, 1.0f, 1.0f} : Vector3{1.27f, 0.775f, 1.0f};
        const Vector3 scale = ghost.object.GetTransform().LocalScale();
        EXPECT_NEAR(scale.x, expected.x, 1e-4f);
        EXPECT_NEAR(scale.y, expected.y, 1e-4f);
        EXPECT_EQ(scale.z, 1.0f);
    }
}

}  // namespace
}  // namespace leapling
