// The flow course played from its input script through the headless runner: the shipped coin, spike, platform,
// cracking block and goal prefabs in a Tiled scene, so a change to one of them that breaks the course shows here.

#include "support/CourseRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;

TEST(FlowCourseTest, TheScriptRidesThePlatformCrossesTheCrumblingBlocksAndStopsAtTheGoalWithEveryCoin) {
    const Json run = RunCourse("FlowCourse", "FlowCourseRun.txt", 370, {"Player", "MovingPlatform", "CrackingBlock"});
    // Over the pit, which spans x 20 to 30, standing near the platform's middle as it carries the player across.
    const Json& riding = run["objects"]["Player"];
    EXPECT_EQ(riding["components"]["PlayerMovement"]["platformToFollow"], "MovingPlatform");
    EXPECT_GT(riding["position"][0].get<float>(), 21.0f);
    EXPECT_LT(riding["position"][0].get<float>(), 29.0f);
    EXPECT_NEAR(riding["position"][0].get<float>(), run["objects"]["MovingPlatform"]["position"][0].get<float>(), 1.0f);

    const Json end = RunCourse("FlowCourse", "FlowCourseRun.txt", 650, {"Player", "Camera", "CrackingBlock"});
    EXPECT_EQ(EventFrames(end, "sound", "Death").size(), 0u);
    EXPECT_EQ(EventFrames(end, "sound", "Coin").size(), 8u) << "all of them";
    EXPECT_EQ(end["objects"]["CrackingBlock"]["components"]["CrackingBlock"]["cracking"], true);
    const Json& player = end["objects"]["Player"];
    EXPECT_EQ(player["components"]["PlayerMovement"]["allowedToMove"], false);
    // The goal hangs over the floor of the course's end, x 39 to 50.
    EXPECT_NEAR(player["position"][0].get<float>(), 46.5f, 0.6f);
    EXPECT_EQ(end["timeScale"], 0.0);
    EXPECT_EQ(end["objects"]["Camera"]["components"]["CameraBehaviour"]["isFollowingHelmet"], true);
    EXPECT_EQ(end["objects"]["Camera"]["components"]["CameraBehaviour"]["objectToFocus"], "SNES");
}

}  // namespace
}  // namespace leapling
