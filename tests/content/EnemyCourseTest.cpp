// The enemy course played from its input script through the headless runner: the shipped walker, chaser, turret
// walker and ghost in a Tiled scene, so a change to an enemy or its prefab that breaks the course shows here.

#include "support/CourseRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;

TEST(EnemyCourseTest, TheScriptPassesTheWalkersStompsTheTurretWalkerAndReachesTheGoalUnhurt) {
    const Json end =
        RunCourse("EnemyCourse", "EnemyCourseRun.txt", 560, {"Player", "Walker", "Chaser", "TurretWalker", "Ghost"});
    const Json& objects = end["objects"];
    EXPECT_EQ(EventFrames(end, "sound", "Death").size(), 0u);
    EXPECT_EQ(EventFrames(end, "sound", "Stomp").size(), 1u);
    // Flattened, its turret off; game time stops at the goal before its 3 s are up.
    EXPECT_FALSE(objects["TurretWalker"]["components"]["Enemy"]["enabled"]);
    EXPECT_FALSE(objects["TurretWalker"]["components"]["Shooting"]["enabled"]);
    EXPECT_GE(EventFrames(end, "sound", "Ghost_Dash").size(), 5u) << "the ghost dashes from wall to wall";
    // The walker still patrols its ledge, x 8 to 14, turning a unit short of either end.
    const float walker = objects["Walker"]["position"][0].get<float>();
    EXPECT_GE(walker, 8.9f);
    EXPECT_LE(walker, 13.1f);
    EXPECT_NEAR(objects["Walker"]["position"][1].get<float>(), 10.515f, 0.01f) << "still on its ledge";
    EXPECT_FALSE(objects["Player"]["components"]["PlayerMovement"]["allowedToMove"]) << "at the goal";
    EXPECT_NEAR(objects["Player"]["position"][0].get<float>(), 64.5f, 0.6f);
}

}  // namespace
}  // namespace leapling
