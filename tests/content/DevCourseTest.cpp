// The development course played from its input script through the headless runner, as a player would: the
// shipped player, camera and interface prefabs in a Tiled scene.

#include "engine/headless/HeadlessOptions.h"
#include "engine/headless/HeadlessRunner.h"
#include "shell/GameTypes.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace leapling {
namespace {

using Json = nlohmann::json;

Json RunCourse(int frames) {
    const std::filesystem::path report = std::filesystem::temp_directory_path() / "leapling-devcourse-report.json";
    HeadlessOptions options;
    options.scene = "DevCourse";
    options.inputFile = std::string(LEAPLING_TEST_FIXTURES) + "/courses/DevCourseRun.txt";
    options.frames = frames;
    options.tracked = {"Player", "Camera"};
    options.reportFile = report.string();
    EXPECT_EQ(RunHeadless(options, MakeGameHooks(), LEAPLING_SOURCE_ASSETS), 0);
    std::ifstream in(report);
    Json result = Json::parse(in);
    std::filesystem::remove(report);
    return result;
}

TEST(DevCourseTest, TheCameraFollowsThePlayerAndParksInTheRoomItRunsInto) {
    // Half-way along the follow area: the camera is near the player, looking ahead of it.
    const Json running = RunCourse(300);
    const Json& player = running["objects"]["Player"];
    const Json& camera = running["objects"]["Camera"];
    const float playerX = player["position"][0];
    EXPECT_NEAR(playerX, 4.0f + 7.0f * (300 - 10) / 60.0f, 1.5f) << "full speed once the run has ramped up";
    EXPECT_EQ(camera["components"]["CameraBehaviour"]["currentArea"], "FollowArea");
    EXPECT_GT(camera["position"][0].get<float>(), playerX) << "the look-ahead leads the way";

    // At the end: stopped by the raised block, then a step back; the camera parked on the room's view point.
    const Json end = RunCourse(760);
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
