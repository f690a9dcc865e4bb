#include "elements/ElementTestScene.h"
#include "elements/ReactToWater.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

using test::ElementTestScene;

constexpr float kDry = 0.5f;
constexpr float kWet = 6.0f;

struct Swimmer {
    ReactToWater& reaction;
    Rigidbody2D& body;
};

Swimmer AddSwimmer(ElementTestScene& scene, Vector2 position) {
    SceneObject& crate = scene.AddCrate("Crate", position);
    auto& reaction = crate.AddComponent<ReactToWater>();
    reaction.defaultDrag = kDry;
    reaction.underwaterDrag = kWet;
    return {reaction, *crate.GetComponent<Rigidbody2D>()};
}

// In the water or not, and the drag that goes with it.
void ExpectWet(const Swimmer& swimmer, bool wet) {
    EXPECT_EQ(swimmer.reaction.underwater, wet);
    EXPECT_EQ(swimmer.body.drag, wet ? kWet : kDry);
}

TEST(WaterTest, TheDragSwitchesInTheLateFrameAfterTheStepThatReportsEnteringOrLeaving) {
    ElementTestScene scene;
    scene.AddWater("Pool", {0.0f, 0.0f}, {4.0f, 2.0f});
    // A volume with another tag is no water.
    scene.AddWater("Puddle", {10.0f, 0.0f}, {4.0f, 2.0f}).SetTag("Untagged");
    Swimmer swimmer = AddSwimmer(scene, {0.0f, 0.0f});

    // The begin is reported after the first step; that frame's late update already reads it.
    scene.RunFrames(1);
    ExpectWet(swimmer, true);
    scene.RunFrames(3);
    ExpectWet(swimmer, true);

    swimmer.body.SetPosition({10.0f, 0.0f});
    scene.RunFrames(1);
    ExpectWet(swimmer, false);
}

TEST(WaterTest, LeavingOneOfTwoOverlappingVolumesReadsDryUntilTheNextStepReportsTheOther) {
    ElementTestScene scene;
    SceneObject& upper = scene.AddWater("Upper", {0.0f, 0.5f}, {4.0f, 2.0f});
    scene.AddWater("Lower", {0.0f, -0.5f}, {4.0f, 2.0f});
    Swimmer swimmer = AddSwimmer(scene, {0.0f, 0.0f});
    scene.RunFrames(2);
    ASSERT_EQ(swimmer.body.drag, kWet);

    upper.GetComponent<BoxCollider2D>()->SetEnabled(false);  // its end is told at once
    EXPECT_FALSE(swimmer.reaction.underwater);

    // A paused frame takes no step, so its late update sees the body dry.
    Time& time = scene.GetEngine().GetTime();
    time.SetTimeScale(0.0f);
    scene.RunFrames(1);
    EXPECT_FALSE(swimmer.reaction.underwater);
    EXPECT_EQ(swimmer.body.drag, kDry);

    time.SetTimeScale(1.0f);
    scene.RunFrames(1);
    EXPECT_TRUE(swimmer.reaction.underwater);
    EXPECT_EQ(swimmer.body.drag, kWet);
}

TEST(WaterTest, ABodyLeavingOneOfTwoVolumesInAStepIsDryInThatStepAndWetAtTheNextReport) {
    ElementTestScene scene;
    scene.AddWater("Upper", {0.0f, 0.5f}, {4.0f, 2.0f});
    scene.AddWater("Lower", {0.0f, -0.5f}, {4.0f, 2.0f});
    Swimmer swimmer = AddSwimmer(scene, {0.0f, 0.0f});
    scene.RunFrames(2);
    ASSERT_EQ(swimmer.body.drag, kWet);

    // Out of the upper volume, still in the lower one: the step reports the lower one continuing, then the upper
    // one ending.
    swimmer.body.SetPosition({0.0f, -1.2f});
    scene.RunFrames(1);
    ExpectWet(swimmer, false);
    scene.RunFrames(1);
    ExpectWet(swimmer, true);
}

TEST(WaterTest, ABodySwitchedOffInWaterAndBackOnElsewhereIsDry) {
    ElementTestScene scene;
    scene.AddWater("Pool", {0.0f, 0.0f}, {4.0f, 2.0f});
    Swimmer swimmer = AddSwimmer(scene, {0.0f, 0.0f});
    scene.RunFrames(2);
    ASSERT_TRUE(swimmer.reaction.underwater);

    SceneObject& crate = swimmer.body.GetObject();
    crate.SetActive(false);  // it leaves the pool without hearing it
    swimmer.body.SetPosition({10.0f, 0.0f});
    scene.RunFrames(1);
    crate.SetActive(true);
    scene.RunFrames(3);
    EXPECT_FALSE(swimmer.reaction.underwater);
    EXPECT_EQ(swimmer.body.drag, kDry);

    swimmer.body.SetPosition({0.0f, 0.0f});  // and back in: the overlap begins anew
    scene.RunFrames(1);
    EXPECT_TRUE(swimmer.reaction.underwater);
}

}  // namespace
}  // namespace leapling
