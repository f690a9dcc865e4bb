// The jump course played from its input script through the headless runner: the shipped player and element
// prefabs in a Tiled scene, so a change to a jump, pad or fan value that breaks the course shows here.

#include "support/CourseRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;

// Where the player's pivot stands on a floor whose top is at y: half the collider's height above it.
float StandingOn(float floorTop) { return floorTop + 0.45f; }

Json PlayCourse(int frames) { return RunCourse("JumpCourse", "JumpCourseRun.txt", frames, {"Player", "Camera"}); }

int SoundsNamed(const Json& report, const std::string& name) {
    int count = 0;
    for (const Json& event : report["events"]) count += event["type"] == "sound" && event["name"] == name;
    return count;
}

TEST(JumpCourseTest, TheFanLiftsThePlayerHigherThanAJumpAgainstItsLedge) {
    // The fan stands on a floor with its top at 13, against a ledge 5 higher. A jump off that floor tops out
    // about 2.9 higher; in the column, pressed against the ledge, the player is lifted well past that.
    const Json lifted = PlayCourse(777);
    const Json& player = lifted["objects"]["Player"];
    // The column is 1.25 wide about the fan at x 81.5; the ledge's face is at 83.
    EXPECT_GT(player["position"][0].get<float>(), 81.5f - 0.625f) << "in the column";
    EXPECT_LT(player["position"][0].get<float>(), 83.0f) << "short of the ledge";
    EXPECT_GT(player["position"][1].get<float>(), StandingOn(13.0f) + 2.9f + 1.0f);
    EXPECT_EQ(SoundsNamed(lifted, "Jump"), 4) << "no jump of its own since the shaft";
}

TEST(JumpCourseTest, TheScriptClimbsTheShaftRidesBothPadsAndStopsOnTheEndPlatform) {
    const Json end = PlayCourse(1000);
    const Json& player = end["objects"]["Player"];
    EXPECT_TRUE(player["components"]["PlayerMovement"]["isGrounded"]);
    // The end platform spans x 98 to 102 with its top at 19.
    EXPECT_NEAR(player["position"][0].get<float>(), 100.16f, 0.5f);
    EXPECT_NEAR(player["position"][1].get<float>(), StandingOn(19.0f), 0.05f);
    EXPECT_EQ(end["objects"]["Camera"]["components"]["CameraBehaviour"]["currentArea"], "EndArea");

    EXPECT_EQ(SoundsNamed(end, "WallJump"), 5) << "up the shaft's wall";
    EXPECT_EQ(SoundsNamed(end, "Spring"), 2) << "the upright pad, then the tilted one";
}

}  // namespace
}  // namespace leapling
