// The development course played from its input script through the headless runner, as a player would: the
// shipped player, camera and interface prefabs in a Tiled scene.

#include "support/CourseRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace leapling {
namespace {

using Json = nlohmann::json;

Json PlayCourse(int frames) { return RunCourse("DevCourse", "DevCourseRun.txt", frames, {"Player", "Camera"}); }

TEST(DevCourseTest, TheCameraFollowsThePlayerAndParksInTheRoomItRunsInto) {
    // Half-way along the follow area: the camera is near the player, looking ahead of it.
    const Json running = PlayCourse(300);
    const Json& player = running["objects"]["Player"];
    const Json& camera = running["objects"]["Camera"];
    const float playerX = player["position"][0];
    EXPECT_NEAR(playerX, 4.0f + 7.0f * (300 - 10) / 60.0f, 1.5f) << "full speed once the run has ramped up";
    EXPECT_EQ(camera["components"]["CameraBehaviour"]["currentArea"], "FollowArea");
    EXPECT_GT(camera["position"][0].get<float>(), playerX) << "the look-ahead leads the way";

    // At the end: stopped by the raised block, then a step back; the camera parked on the room's view point.
    const Json end = PlayCourse(760);
    const Json& movement = end["objects"]["Player"]["components"]["PlayerMovement"];
    EXPECT_TRUE(movement["isGrounded"]);
    EXPECT_NEAR(end["objects"]["Player"]["position"][0].get<float>(), 62.2f, 0.5f);
    EXPECT_EQ(end["objects"]["Camera"]["components"]["CameraBehaviour"]["currentArea"], "RoomArea");
    EXPECT_NEAR(end["objects"]["Camera"]["position"][0].get<float>(), 71.0f, 0.01f);
    EXPECT_NEAR(end["objects"]["Camera"]["position"][1].get<float>(), 14.0f, 0.01f);

    int landings = 0;
    for (const Json& event : end["events"]) landings += event["type"] == "sound" && event["name"] == "Collision";
    EXPECT_EQ(landings, 1) << "one landing, after the drop at the start";
}

}  // namespace
}  // namespace leapling
