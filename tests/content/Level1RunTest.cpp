// A level lost once and then won, end to end: the real executable plays the Level1 fixture (the catalogue's
// first level, 20 coins, a time target of 14.4 s) from its input script with the saved state in a file.

#include "support/CourseRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kFlow = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "flow";

int EventsNamed(const Json& report, const std::string& type, const std::string& name) {
    int count = 0;
    for (const Json& event : report["events"]) count += event["type"] == type && event["name"] == name;
    return count;
}

TEST(Level1RunTest, DiesOnceOnTheSpikeIsReloadedWithAHeartLessThenCollectsEveryCoinAndFinishesWithThreeMedals) {
    const test::TempFolder work("level1-run");
    const std::filesystem::path prefs = work / "prefs.json";
    // 15 s: the run, then the finish-level menu's reveal, which runs on real time while game time stands still.
    const Json report = RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", 900,
                                {"Player", "FinishLevelMenu", "Medal0", "Medal1", "Medal2"}, prefs);

    EXPECT_EQ(EventsNamed(report, "scene", "Level1"), 2) << "loaded, then reloaded after the death";
    EXPECT_EQ(EventsNamed(report, "sound", "Death"), 1);
    EXPECT_EQ(EventsNamed(report, "sound", "Coin"), 20);
    const Json& hub = report["hub"];
    EXPECT_EQ(hub["currentLives"], 9);
    EXPECT_EQ(hub["currentDeathCount"], 1);
    EXPECT_EQ(hub["currentCoinCount"], 20) << "every coin after the reload, which zeroed the count";
    EXPECT_EQ(hub["countingTime"], false);
    EXPECT_EQ(report["timeScale"], 0.0) << "game time stands still since the goal";
    EXPECT_EQ(report["objects"]["Player"]["components"]["PlayerMovement"]["allowedToMove"], false);

    const Json& objects = report["objects"];
    // The menu and its three medals: finished, fast enough, every coin.
    for (const char* shown : {"FinishLevelMenu", "Medal0", "Medal1", "Medal2"}) {
        EXPECT_EQ(objects[shown]["active"], true) << shown;
    }

    // The saved state as the file holds it, not only as the running game saw it.
    Json saved;
    std::ifstream(prefs) >> saved;
    const float time = hub["currentTime"].get<float>();
    EXPECT_GT(time, 0.0f);
    EXPECT_LE(time, 14.4f) << "under the level's time target";
    EXPECT_FLOAT_EQ(saved["RecordLevel1"].get<float>(), time);
    EXPECT_EQ(saved["Level1 Collected Coins"], 20);
    EXPECT_EQ(saved["Level1 Stars"], 3);
    EXPECT_EQ(saved["Level1 Passed"], 1);
    EXPECT_EQ(saved["Level1 Death Count"], 1);
}

}  // namespace
}  // namespace leapling
