#include "elements/ElementTestScene.h"
#include "elements/Fan.h"
#include "elements/ReactToFan.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace leapling {
namespace {

using test::ElementTestScene;
using test::kStep;

constexpr float kFanForce = 10.0f;

SceneObject& AddVictim(ElementTestScene& scene, const std::string& name, Vector2 position) {
    SceneObject& crate = scene.AddCrate(name, position);
    crate.AddComponent<ReactToFan>();
    return crate;
}

Vector2 VelocityOf(const SceneObject& object) { return object.GetComponent<Rigidbody2D>()->Velocity(); }

struct PushCase {
    const char* name;
    float fanDegrees;
    Vector2 victim;
    Vector2 expectedVelocity;
};

TEST(FanTest, PushesAlongItsUpAxisByTheReachLeftFromAPointBelowItsPivot) {
    // Unturned: the column reaches R = 4 up from O = (0, -0.5). Turned 90 degrees it blows towards -x, O stays
    // straight below the pivot and R is the height of the turned column's box, 2.
    const float push = kFanForce * kStep;
    const PushCase cases[] = {
        {"at O: the whole reach", 0.0f, {0.0f, -0.5f}, {0.0f, 4.0f * push}},
        {"half way up", 0.0f, {0.0f, 1.5f}, {0.0f, 2.0f * push}},
        {"off the axis, distance 1 from O", 0.0f, {0.6f, 0.3f}, {0.0f, 3.0f * push}},
        {"at the top, distance 4: nothing", 0.0f, {0.0f, 3.5f}, {0.0f, 0.0f}},
        {"in a corner past the reach, distance 4.1: drawn back", 0.0f, {0.9f, 3.5f}, {0.0f, -0.1f * push}},
        {"turned fan, distance 1.5 from O", 90.0f, {-1.2f, 0.4f}, {-0.5f * push, 0.0f}},
    };
    for (const PushCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        Fan& fan = scene.AddFan({0.0f, 0.0f}, c.fanDegrees, kFanForce);
        SceneObject& victim = AddVictim(scene, "Crate", c.victim);

        scene.RunFrames(1);  // the overlap begins after this step
        ASSERT_EQ(fan.victims.size(), 1u);
        EXPECT_EQ(VelocityOf(victim).x, 0.0f);
        EXPECT_EQ(VelocityOf(victim).y, 0.0f);

        scene.RunFrames(1);
        EXPECT_NEAR(VelocityOf(victim).x, c.expectedVelocity.x, 1e-5f);
        EXPECT_NEAR(VelocityOf(victim).y, c.expectedVelocity.y, 1e-5f);
    }
}

TEST(FanTest, EachColliderInTheColumnCountsOnceAndLeavingTakesOneEntryAway) {
    ElementTestScene scene;
    Fan& fan = scene.AddFan({0.0f, 0.0f}, 0.0f, kFanForce);
    SceneObject& victim = AddVictim(scene, "Crate", {0.0f, -0.5f});
    auto& second =
        scene.GetEngine().GetWorld().CreateObject("Side", &victim.GetTransform()).AddComponent<BoxCollider2D>();
    second.size = {0.5f, 0.5f};

    scene.RunFrames(2);
    ASSERT_EQ(fan.victims.size(), 2u);
    EXPECT_NEAR(VelocityOf(victim).y, 2.0f * 4.0f * kFanForce * kStep, 1e-5f);

    second.SetEnabled(false);
    EXPECT_EQ(fan.victims.size(), 1u);
    Rigidbody2D& body = *victim.GetComponent<Rigidbody2D>();
    body.SetVelocity({});
    body.SetPosition({0.0f, -0.5f});
    scene.RunFrames(1);
    EXPECT_NEAR(VelocityOf(victim).y, 4.0f * kFanForce * kStep, 1e-5f);

    // Out of the column: the last entry goes and the push stops.
    body.SetPosition({5.0f, -0.5f});
    scene.RunFrames(1);
    EXPECT_TRUE(fan.victims.empty());
    const Vector2 afterLeaving = VelocityOf(victim);
    scene.RunFrames(2);
    EXPECT_EQ(VelocityOf(victim).y, afterLeaving.y);
}

struct GoneCase {
    const char* name;
    std::function<void(SceneObject&)> takeAway;
    bool comesBack;
};

TEST(FanTest, BodiesArePushedEachByItsOwnDistanceAndOneThatLeavesTheSceneTakesItsEntryAway) {
    // A body switched off or destroyed never hears its overlap end; it takes its entries away itself.
    const GoneCase cases[] = {
        {"destroyed", [](SceneObject& victim) { victim.Destroy(); }, false},
        {"switched off", [](SceneObject& victim) { victim.SetActive(false); }, false},
        // Back on before the fan's next step: entered again, once; then moved away it has no entry left to pull
        // it back from anywhere in the level.
        {"switched off and on again, then moved away",
         [](SceneObject& victim) {
             victim.SetActive(false);
             victim.SetActive(true);
         },
         true},
    };
    for (const GoneCase& c : cases) {
        SCOPED_TRACE(c.name);
        ElementTestScene scene;
        Fan& fan = scene.AddFan({0.0f, 0.0f}, 0.0f, kFanForce);
        SceneObject& gone = AddVictim(scene, "Gone", {0.0f, -0.5f});
        SceneObject& stays = AddVictim(scene, "Stays", {0.0f, 1.5f});
        Rigidbody2D& staying = *stays.GetComponent<Rigidbody2D>();
        scene.RunFrames(2);
        ASSERT_EQ(fan.victims.size(), 2u);
        // Each by its own distance.
        EXPECT_NEAR(VelocityOf(gone).y, 4.0f * kFanForce * kStep, 1e-5f);
        EXPECT_NEAR(VelocityOf(stays).y, 2.0f * kFanForce * kStep, 1e-5f);

        c.takeAway(gone);
        staying.SetVelocity({});
        staying.SetPosition({0.0f, 1.5f});
        scene.RunFrames(1);
        EXPECT_NEAR(VelocityOf(stays).y, 2.0f * kFanForce * kStep, 1e-5f);
        EXPECT_EQ(fan.victims.size(), c.comesBack ? 2u : 1u) << "once each";

        if (c.comesBack) {
            Rigidbody2D& back = *gone.GetComponent<Rigidbody2D>();
            back.SetPosition({8.0f, 0.0f});
            back.SetVelocity({});
            scene.RunFrames(1);  // the step that reports it left the column still blows it, drawn back once
            const float leaving = VelocityOf(gone).y;
            scene.RunFrames(2);
            EXPECT_EQ(VelocityOf(gone).y, leaving) << "no entry left to draw it back again";
        }
        scene.RunFrames(1);
        ASSERT_EQ(fan.victims.size(), 1u);
        EXPECT_EQ(fan.victims[0].Get(), &stays);
    }
}

}  // namespace
}  // namespace leapling
