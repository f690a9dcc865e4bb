// The shipped levels against the catalogue and their solutions: every level passes the level check (its row's
// coins, one goal, one player, a following camera), survives a round trip through Tiled, and is cleared from a fresh
// save by its solution script with all three medals. A change to code, a prefab or a level that breaks a level fails
// here.

#include "engine/content/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "map/LEVELS_INFO.h"
#include "map/LevelCheck.h"
#include "support/CourseRun.h"
#include "support/GameTestEngine.h"
#include "support/HubFlowSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace leapling {
namespace {

using Json = nlohmann::json;

// Every level of the catalogue, in display order (the boss stage has its own course test).
std::vector<std::string> Levels() { return test::CatalogueLevels(false); }

const std::filesystem::path kSolutions = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "solutions";
const std::filesystem::path kScenes = std::filesystem::path(LEAPLING_SOURCE_ASSETS) / "scenes";

void Collect(SceneObject& object, std::vector<SceneObject*>& all) {
    all.push_back(&object);
    for (Transform* child : object.GetTransform().Children()) Collect(child->Owner(), all);
}

std::vector<SceneObject*> AllObjects(World& world) {
    std::vector<SceneObject*> all;
    for (SceneObject* root : world.RootObjects()) Collect(*root, all);
    return all;
}

// Every object of a loaded scene as "path tag x y", sorted: what a designer placed, wherever it is listed.
std::vector<std::string> Layout(const std::string& sceneOrPath) {
    auto engine = test::MakeGameEngine();
    engine->GetScenes().LoadNow(sceneOrPath);
    std::vector<std::string> lines;
    for (SceneObject* object : AllObjects(engine->GetWorld())) {
        const Vector3 at = object->GetTransform().Position();
        char line[256];
        std::snprintf(line, sizeof line, "%s %s %.3f %.3f", object->Name().c_str(), object->Tag().c_str(), at.x, at.y);
        lines.emplace_back(line);
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The checks `leapling --check` runs: the row's coins, one goal with its flight, one player, a camera that follows
// it, a boss with its wall. The boss stage is held to them too.
TEST(LevelsTest, EveryLevelHoldsItsRowsCoinsOneGoalOnePlayerAndACameraThatFollowsIt) {
    for (const std::string& name : test::CatalogueLevels(true)) {
        SCOPED_TRACE(name);
        ASSERT_NE(LEVELS_INFO::Get(name), nullptr);
        auto engine = test::MakeGameEngine();
        test::StartAssetScene(*engine, name);
        std::vector<std::string> problems;
        for (const LevelCheck::Problem& problem : LevelCheck::Run(engine->GetWorld(), name)) {
            problems.push_back(LevelCheck::Describe(problem));
        }
        EXPECT_EQ(problems, std::vector<std::string>{});
    }
}

// Opened and saved by Tiled, a level loads into the same objects at the same places.
TEST(LevelsTest, EveryLevelExportedByTiledLoadsTheSame) {
    if (std::system("command -v tiled >/dev/null 2>&1") != 0) GTEST_SKIP() << "Tiled is not installed";
    const test::TempFolder work("levels-tiled");
    for (const std::string& name : Levels()) {
        SCOPED_TRACE(name);
        const std::filesystem::path source = kScenes / (name + ".tmj");
        const std::filesystem::path exported = work / (name + ".tmj");
        const std::string command = "QT_QPA_PLATFORM=offscreen tiled --export-map json '" + source.string() + "' '" +
            exported.string() + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(Layout(exported.string()), Layout(name));
    }
}

TEST(LevelsTest, EverySolutionFinishesItsLevelFromAFreshSaveWithAllCoinsInsideTheTimeTarget) {
    std::printf("%-10s %-10s %8s %8s %6s\n", "scene", "title", "time", "target", "coins");
    for (const std::string& name : Levels()) {
        SCOPED_TRACE(name);
        const LevelInfo* row = LEVELS_INFO::Get(name);
        ASSERT_NE(row, nullptr);
        const test::TempFolder work("levels-" + name);
        const std::filesystem::path script = kSolutions / (name + ".txt");
        // The time target and a second more: a run still going by then has failed anyway.
        const int frames = static_cast<int>(std::ceil(row->goodTime * 60.0f)) + 60;
        const Json report = RunGame(kScenes / (name + ".tmj"), script, frames, {"Player"}, work / "prefs.json");
        const Json& hub = report["hub"];
        const Json& prefs = report["prefs"];
        const float time = hub["currentTime"].get<float>();
        std::printf("%-10s %-10s %8.2f %8.2f %3d/%-3d\n", name.c_str(), row->displayName.c_str(), time, row->goodTime,
                    hub["currentCoinCount"].get<int>(), row->totalCoins);
        EXPECT_EQ(hub["countingTime"], false) << "the goal stops the clock";
        EXPECT_EQ(hub["currentDeathCount"], 0);
        EXPECT_EQ(hub["currentCoinCount"], row->totalCoins);
        EXPECT_LE(time, row->goodTime);
        EXPECT_EQ(prefs.value(name + " Passed", 0), 1);
        EXPECT_EQ(prefs.value(name + " Stars", 0), 3);
        EXPECT_EQ(prefs.value(name + " Collected Coins", 0), row->totalCoins);
    }
}

// Side by side, cracking blocks make one floor: a runner never catches on the seam between two of them, whatever
// the moment it sets off (square blocks stopped about half of such runs on LEVEL 9's first bridge).
TEST(LevelsTest, ARunnerCrossesABridgeOfCrackingBlocksWheneverItSetsOff) {
    const test::TempFolder work("levels-bridge");
    for (const int start : {0, 3, 7, 11, 15}) {
        SCOPED_TRACE(start);
        const std::filesystem::path script = work / "run.txt";
        std::ofstream(script) << "fps 60\n@" << start << " down key Right\n";
        // The first bridge spans x 12 to 18 over a dip two tiles deep; by frame 180 the run is well past it.
        const Json report = RunGame(kScenes / "Level32.tmj", script, 180, {"Player"}, work / "prefs.json");
        const Json& position = report["objects"]["Player"]["position"];
        EXPECT_GT(position[0].get<float>(), 19.0f);
        EXPECT_GT(position[1].get<float>(), 7.0f) << "fell off the bridge into the dip";
    }
}

}  // namespace
}  // namespace leapling
