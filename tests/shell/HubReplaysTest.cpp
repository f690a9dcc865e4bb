// Best runs end to end: the real executable finishes the Level1 fixture with the saved state in a file, keeps the
// visit as a replay beside it, and plays it back, in the game from the finish-level menu and in the headless
// runner; a changed level is reported at the replay's end, and the ghost follows the saved path.

#include "shell/BestRun.h"
#include "support/CourseRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

const fs::path kFlow = fs::path(LEAPLING_TEST_FIXTURES) / "flow";
// The finish-level menu's "Watch best run" button, as a fraction of the screen; it shows 6 s after a finish with
// three medals.
constexpr const char* kClickWatch = "click 0.575 0.6625";

uint32_t Bits(float value) { return std::bit_cast<uint32_t>(value); }

Json ReadJson(const fs::path& file) {
    Json json;
    std::ifstream(file) >> json;
    return json;
}

// A script: `base` (a fixture script) with one more line.
fs::path ScriptWith(const test::TempFolder& work, const fs::path& base, const std::string& line) {
    const fs::path script = work / ("with-" + base.filename().string());
    std::ofstream(script) << test::ReadFile(base) << line << '\n';
    return script;
}

bool Logged(const Json& report, const std::string& part) {
    for (const Json& event : report["events"]) {
        if (event["type"] == "log" && event["name"].get<std::string>().find(part) != std::string::npos) return true;
    }
    return false;
}

TEST(HubReplaysTest, AVisitWithTwoDeathsIsSavedAndReplaysToTheSameFinishTimeBitForBit) {
    const test::TempFolder work("replays");
    const fs::path prefs = work / "prefs.json";
    const fs::path twoDeaths = kFlow / "Level1TwoDeaths.txt";
    // Finishes (frame 449), then presses "Watch best run" once the menu has revealed its buttons.
    const Json live =
        RunGame(kFlow / "Level1.tmj", ScriptWith(work, twoDeaths, std::string("@820 ") + kClickWatch), 1400, {}, prefs);

    const Json saved = ReadJson(prefs);
    const float record = saved["RecordLevel1"].get<float>();
    EXPECT_EQ(saved["Level1 Death Count"], 2) << "the replay's deaths are not counted";
    const fs::path replay = work / "replays" / "Level1.replay";
    ASSERT_TRUE(fs::exists(replay));
    const BestRun run = BestRun::Parse(test::ReadFile(replay), replay.string());
    EXPECT_EQ(run.level, "Level1");
    EXPECT_EQ(Bits(run.result.time), Bits(record));
    EXPECT_EQ(run.result.deaths, 2);
    EXPECT_EQ(run.result.coins, 20);

    // Watched in the game: the level from its first load, both deaths, the goal, and the same clock.
    const Json& hub = live["hub"];
    EXPECT_EQ(hub["watchingReplay"], false) << "played through";
    EXPECT_EQ(Bits(hub["currentTime"].get<float>()), Bits(record));
    EXPECT_EQ(hub["currentDeathCount"], 2);
    EXPECT_EQ(hub["currentCoinCount"], 20);
    EXPECT_FALSE(Logged(live, "older version of the level"));
    int loads = 0;
    for (const Json& event : live["events"]) loads += event["type"] == "scene";
    EXPECT_EQ(loads, 6) << "three loads recorded, three watched";

    // The file is an input script the headless runner plays as it is.
    const fs::path again = work / "again.json";
    const Json replayed = RunGame(kFlow / "Level1.tmj", replay, 600, {}, again);
    EXPECT_EQ(Bits(replayed["hub"]["currentTime"].get<float>()), Bits(record));
    EXPECT_EQ(replayed["hub"]["currentDeathCount"], 2);
}

TEST(HubReplaysTest, AReplayOfAChangedLevelIsReportedAtItsEndAndLeavesTheSavedStateAlone) {
    const test::TempFolder work("replays");
    const fs::path prefs = work / "prefs.json";
    RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", 500, {}, prefs);
    ASSERT_TRUE(fs::exists(work / "replays" / "Level1.replay"));

    // The same level with its first coin gone: the run still reaches the goal, with 19 coins.
    Json level = ReadJson(kFlow / "Level1.tmj");
    level["tilesets"][0]["source"] = (fs::path(LEAPLING_SOURCE_ASSETS) / "sprites/tiles/grassland.tsj").string();
    for (Json& layer : level["layers"]) {
        if (layer["type"] != "objectgroup") continue;
        Json& objects = layer["objects"];
        for (auto it = objects.begin(); it != objects.end(); ++it) {
            if ((*it)["name"] == "Coin") {
                objects.erase(it);
                break;
            }
        }
    }
    fs::create_directories(work / "changed");
    std::ofstream(work / "changed" / "Level1.tmj") << level.dump(1);
    const Json before = ReadJson(prefs);

    // Plays the level once more (a slower finish, so the best run stays) and watches the best run.
    const Json report = RunGame(work / "changed" / "Level1.tmj",
                                ScriptWith(work, kFlow / "Level1TwoDeaths.txt", std::string("@820 ") + kClickWatch),
                                1400, {"ReplayMessage"}, prefs);
    EXPECT_TRUE(Logged(report, "this replay was made on an older version of the level"));
    EXPECT_EQ(report["objects"]["ReplayMessage"]["active"], true);
    EXPECT_EQ(report["hub"]["watchingReplay"], false);
    const Json after = ReadJson(prefs);
    EXPECT_EQ(after["RecordLevel1"], before["RecordLevel1"]);
    EXPECT_EQ(after["Level1 Death Count"], before["Level1 Death Count"].get<int>() + 2)
        << "the deaths of the slower run count, the replay's do not";
}

TEST(HubReplaysTest, AWatchedBestRunCarriesTheReplayMarkAndLivePlayDoesNot) {
    const test::TempFolder work("replays");
    const fs::path prefs = work / "prefs.json";
    const Json live = RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", 500, {"ReplayMark"}, prefs);
    EXPECT_EQ(live["objects"]["ReplayMark"]["active"], false) << "live play";
    // Watching: 180 frames after the click the recorded run is under way.
    const Json watched = RunGame(kFlow / "Level1.tmj",
                                 ScriptWith(work, kFlow / "Level1TwoDeaths.txt", std::string("@820 ") + kClickWatch),
                                 1000, {"ReplayMark"}, prefs);
    ASSERT_EQ(watched["hub"]["watchingReplay"], true);
    EXPECT_EQ(watched["objects"]["ReplayMark"]["active"], true);
}

TEST(HubReplaysTest, TheGhostIsWhereTheBestRunWasAtTheSameLevelTime) {
    const test::TempFolder work("replays");
    const fs::path prefs = work / "prefs.json";
    RunGame(kFlow / "Level1.tmj", kFlow / "Level1TwoDeaths.txt", 500, {}, prefs);
    const BestRun run = BestRun::Parse(test::ReadFile(work / "replays" / "Level1.replay"), "Level1.replay");

    // Another visit, played differently: before its first death, and after it.
    for (const int frames : {40, 120, 300}) {
        // The saved state as the first visit left it: a best run belongs to the record it made.
        const fs::path copy = work / ("prefs-" + std::to_string(frames) + ".json");
        fs::copy_file(prefs, copy);
        const Json report =
            RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", frames, {"BestRunGhost", "Player"}, copy);
        SCOPED_TRACE(frames);
        const Json& ghost = report["objects"]["BestRunGhost"];
        ASSERT_FALSE(ghost.is_null()) << "a ghost in the level";
        EXPECT_TRUE(ghost["components"].contains("BestRunGhost"));
        EXPECT_FALSE(ghost["components"].contains("Rigidbody2D")) << "drawn only";
        const float time = report["hub"]["currentTime"].get<float>();
        const Vector2 expected = run.PositionAt(time);
        EXPECT_FLOAT_EQ(ghost["position"][0].get<float>(), expected.x);
        EXPECT_FLOAT_EQ(ghost["position"][1].get<float>(), expected.y);
        if (frames == 300) {
            EXPECT_NE(ghost["position"], report["objects"]["Player"]["position"]) << "its own path";
        }
    }

    // Switched off in the settings, there is none.
    const fs::path off = work / "prefs-off.json";
    std::ofstream(off) << R"({"GhostOff": 1, "RecordLevel1": )" << ReadJson(prefs)["RecordLevel1"].dump() << "}";
    const Json report = RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", 40, {"BestRunGhost"}, off);
    EXPECT_TRUE(report["objects"]["BestRunGhost"].is_null());
    EXPECT_EQ(report["hub"]["ghost"], false);
}

// A best run whose input ends with the game paused (an Escape in the middle of the recorded run) ends its watch
// cleanly: the pause menu closes, the way leads to the map at full speed, and the level is not called changed.
TEST(HubReplaysTest, ABestRunWhoseInputEndsPausedClosesThePauseMenuAndIsNotCalledOlder) {
    const test::TempFolder work("replays");
    const fs::path prefs = work / "prefs.json";
    RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", 500, {}, prefs);
    const fs::path replay = work / "replays" / "Level1.replay";
    std::string paused;
    std::istringstream lines(test::ReadFile(replay));
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("@200 dt", 0) == 0) paused += "@200 down key Escape\n";
        if (line.rfind("@201 dt", 0) == 0) paused += "@201 up key Escape\n";
        paused += line + "\n";
    }
    std::ofstream(replay) << paused;

    // Another finish, then "Watch best run".
    const Json report =
        RunGame(kFlow / "Level1.tmj", ScriptWith(work, kFlow / "Level1Run.txt", std::string("@820 ") + kClickWatch),
                1500, {"PauseMenu"}, prefs);
    EXPECT_TRUE(Logged(report, "The best run of Level1 ended with the game paused"));
    EXPECT_FALSE(Logged(report, "older version of the level"));
    EXPECT_EQ(report["scene"], "Map");
    EXPECT_EQ(report["objects"]["PauseMenu"]["active"], false);
    EXPECT_EQ(report["timeScale"], 1.0);
    EXPECT_EQ(report["hub"]["watchingReplay"], false);
}

// The Level1 fixture in `folder`, which also holds the prefabs of `prefabs` (they win over the shipped ones).
fs::path LevelWithPrefabs(const test::TempFolder& work, const std::string& folder, const fs::path& prefabs) {
    Json level = ReadJson(kFlow / "Level1.tmj");
    level["tilesets"][0]["source"] = (fs::path(LEAPLING_SOURCE_ASSETS) / "sprites/tiles/grassland.tsj").string();
    fs::create_directories(work / folder);
    std::ofstream(work / folder / "Level1.tmj") << level.dump(1);
    fs::copy(prefabs, work / folder, fs::copy_options::recursive);
    return work / folder / "Level1.tmj";
}

int LogsWith(const Json& report, const std::string& part) {
    int count = 0;
    for (const Json& event : report["events"]) {
        if (event["type"] == "log" && event["name"].get<std::string>().find(part) != std::string::npos) ++count;
    }
    return count;
}

// A ghost or an effect that nests the player would start a second player, whose start-up sets the scene up again,
// which spawns the ghost again: the spawn is refused with a message, and the level plays on with its one player.
TEST(HubReplaysTest, AGhostOrAnEffectThatNestsThePlayerIsRefusedAndTheLevelPlaysOn) {
    const test::TempFolder work("replays");
    const fs::path prefs = work / "prefs.json";
    RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", 500, {}, prefs);  // a best run, so a ghost comes
    ASSERT_TRUE(fs::exists(work / "replays" / "Level1.replay"));
    const fs::path spawn = fs::path(LEAPLING_TEST_FIXTURES) / "spawn";
    fs::copy_file(prefs, work / "shipped.json");
    const Json shipped = RunGame(kFlow / "Level1.tmj", kFlow / "Level1Run.txt", 200, {}, work / "shipped.json");
    const std::pair<const char*, const char*> cases[] = {{"ghost", "BestRunGhost"}, {"dust", "effects/JumpDust"}};
    for (const auto& [folder, prefab] : cases) {
        SCOPED_TRACE(prefab);
        const fs::path level = LevelWithPrefabs(work, folder, spawn / folder);
        const fs::path saved = work / (std::string(folder) + ".json");
        fs::copy_file(prefs, saved);
        const Json report = RunGame(level, kFlow / "Level1Run.txt", 200, {}, saved);
        EXPECT_GE(
            LogsWith(report,
                     std::string("The prefab '") + prefab + "' was not spawned: it holds a second PlayerMovement"),
            1);
        // The scene was set up as often as with the shipped prefabs, not once more for each spawn.
        EXPECT_EQ(LogsWith(report, "Saved LastPlayedLevel"), LogsWith(shipped, "Saved LastPlayedLevel"));
        EXPECT_EQ(report["frame"], 200);
    }
}

}  // namespace
}  // namespace leapling
