// The gadget course played from its input script through the headless runner: the shipped player, teleport
// pads, turrets, bullets, saw and sign in a Tiled scene, so a change to a pad, turret or dash value that breaks
// the course shows here.

#include "support/CourseRun.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

namespace leapling {
namespace {

using Json = nlohmann::json;

constexpr int kFrames = 660;
const std::vector<std::string> kTracked = {"Player", "Turret", "FireTurret", "Saw", "Sign"};

std::vector<Json> EventsOf(const Json& report, const std::string& type, const std::string& name) {
    std::vector<Json> found;
    for (const Json& event : report["events"]) {
        if (event["type"] == type && event["name"] == name) found.push_back(event);
    }
    return found;
}

TEST(GadgetCourseTest, TheScriptRidesTheChainFiresIntoTheTurretsLineJumpsTheSawAndDashesToTheEndWall) {
    const Json end = RunCourse("GadgetCourse", "GadgetCourseRun.txt", kFrames, kTracked);
    const Json& player = end["objects"]["Player"];

    // The start room's pad sends the player up to the pocket; a jump there after the cooldown brings it back
    // into that pad, which sends it on into the turret hall.
    const std::vector<Json> teleports = EventsOf(end, "teleport", "PadB");
    ASSERT_EQ(teleports.size(), 1u);
    const std::vector<Json> onward = EventsOf(end, "teleport", "PadC");
    ASSERT_EQ(onward.size(), 1u);
    EXPECT_GT(onward[0]["frame"].get<int>() - teleports[0]["frame"].get<int>(), 60) << "not before the 1 s cooldown";

    // The player fires once; its bullet meets one of the hanging turret's head on and both burst in one step.
    const std::vector<Json> shots = EventsOf(end, "sound", "TurretShot");
    int fired = 0;
    for (const Json& shot : shots) fired += shot["position"][0] == 20.0;
    EXPECT_EQ(fired, 1);
    EXPECT_GE(shots.size() - fired, 13u) << "the hanging turret fires every 0.8 s and a frame";
    std::map<int, int> burstsPerFrame;
    for (const Json& burst : EventsOf(end, "sound", "BulletExplode")) ++burstsPerFrame[burst["frame"].get<int>()];
    int headOn = 0;
    for (const auto& [frame, bursts] : burstsPerFrame) headOn += bursts == 2;
    EXPECT_EQ(headOn, 1);
    EXPECT_EQ(EventsOf(end, "particles", "BulletBurst").size(), EventsOf(end, "sound", "BulletExplode").size());

    // Over the saw and the gap, then a dash into the end wall that stops there early.
    EXPECT_EQ(EventsOf(end, "sound", "Jump").size(), 3u);
    EXPECT_NEAR(player["position"][0].get<float>(), 65.7f, 0.05f);
    EXPECT_NEAR(player["position"][1].get<float>(), 7.46f, 0.02f);
    EXPECT_TRUE(player["components"]["PlayerMovement"]["isGrounded"]);
    EXPECT_TRUE(player["components"]["PlayerMovement"]["allowedToMove"]);
    EXPECT_TRUE(player["components"]["PlayerMovement"]["enabled"]);
    EXPECT_FALSE(player["components"]["Dash"]["dashing"]);
    EXPECT_FALSE(player["components"]["PlayerMovement"]["respawning"]) << "never hit";
}

TEST(GadgetCourseTest, TwoRunsOfTheScriptWriteTheSameReportByteForByte) {
    const HeadlessRun run{"GadgetCourse", "GadgetCourseRun.txt", kFrames - 1, kTracked, std::nullopt};
    const std::string first = RunHeadlessReport(run);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(RunHeadlessReport(run), first);
}

}  // namespace
}  // namespace leapling
