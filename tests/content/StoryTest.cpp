// The whole game played through from a fresh save, as a player would: the story from the title screen over the
// map through every level and the boss to the closing scene and back, and a speedrun over the same road on one
// clock. The scripts are written by tools/story/compose_story.py from the levels' solutions.

#include "map/LEVELS_INFO.h"
#include "support/CourseRun.h"
#include "support/HubFlowSupport.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace leapling {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kStory = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "story";
// After the script's last press the run still shows the boss's end and the closing scene.
constexpr int kFramesAfterLastPress = 60 * 40;

int LastFrame(const std::filesystem::path& script) {
    std::ifstream in(script);
    const std::regex timed(R"(^@(\d+)\s)");
    int last = 0;
    std::smatch match;
    for (std::string line; std::getline(in, line);) {
        if (std::regex_search(line, match, timed)) last = std::max(last, std::stoi(match[1]));
    }
    return last;
}

Json PlayWholeGame(const std::string& name, const test::TempFolder& work) {
    const std::filesystem::path script = kStory / (name + ".txt");
    const int frames = LastFrame(script) + kFramesAfterLastPress;
    EXPECT_GT(frames, kFramesAfterLastPress) << script << " has no timed lines";
    return RunGame("MainMenu", script, frames, {}, work.Path() / "prefs.json");
}

int Deaths(const Json& report) {
    int deaths = 0;
    for (const Json& event : report["events"]) {
        if (event["type"] == "sound" && event["name"] == "Death") ++deaths;
    }
    return deaths;
}

// The scenes loaded over the run, in order, without repeats of the same scene back to back.
std::vector<std::string> ScenesLoaded(const Json& report) {
    std::vector<std::string> scenes;
    for (const Json& event : report["events"]) {
        if (event["type"] == "scene" && (scenes.empty() || scenes.back() != event["name"])) {
            scenes.push_back(event["name"]);
        }
    }
    return scenes;
}

std::vector<std::string> Levels() { return test::CatalogueLevels(true); }

TEST(StoryTest, TheWholeStoryFromTheTitleScreenEndsWithEveryLevelPassedOnThreeMedalsAndEveryCoin) {
    const test::TempFolder work("story");
    const Json report = PlayWholeGame("Story", work);
    const Json& prefs = report["prefs"];
    int coins = 0;
    for (const std::string& level : Levels()) {
        SCOPED_TRACE(level);
        const LevelInfo* row = LEVELS_INFO::Get(level);
        EXPECT_EQ(prefs.value(level + " Passed", 0), 1);
        EXPECT_EQ(prefs.value(level + " Stars", 0), 3);
        EXPECT_EQ(prefs.value(level + " Collected Coins", 0), row->totalCoins);
        EXPECT_EQ(prefs.value(level + " Death Count", 0), 0);
        EXPECT_GT(prefs.value("Record" + level, 0.0f), 0.0f);
        coins += prefs.value(level + " Collected Coins", 0);
    }
    EXPECT_EQ(coins, 411);
    // Every level was entered from the map and left for it, and the closing scene led back to the title.
    std::vector<std::string> expected = {"MainMenu", "SkinSelection", "Map"};
    for (const std::string& level : Levels()) {
        expected.push_back(level);
        if (level != "BossStage") expected.push_back("Map");
    }
    expected.insert(expected.end(), {"FinalScene", "MainMenu"});
    EXPECT_EQ(ScenesLoaded(report), expected);
    EXPECT_EQ(Deaths(report), 0);
    EXPECT_EQ(report["scene"], "MainMenu");
}

TEST(StoryTest, ASpeedrunPlaysEveryLevelInCatalogueOrderOnOneClockAndKeepsItsTime) {
    const test::TempFolder work("speedrun");
    const Json report = PlayWholeGame("Speedrun", work);
    const Json& prefs = report["prefs"];
    std::vector<std::string> expected = {"MainMenu", "SkinSelection"};
    for (const std::string& level : Levels()) expected.push_back(level);
    expected.insert(expected.end(), {"FinalScene", "MainMenu"});
    EXPECT_EQ(ScenesLoaded(report), expected);
    EXPECT_EQ(Deaths(report), 0);
    // One clock over the whole run: longer than the levels' own times together, which it includes.
    float targets = 0.0f;
    for (const std::string& level : Levels()) targets += LEVELS_INFO::Get(level)->goodTime;
    const float record = prefs.value("SpeedrunRecord", 0.0f);
    EXPECT_GT(record, 60.0f);
    EXPECT_LT(record, targets) << "every level is played to its time medal, so the run beats their sum";
    EXPECT_EQ(report["hub"]["speedrun"], false);
    EXPECT_EQ(report["scene"], "MainMenu");
}

}  // namespace
}  // namespace leapling
