// The world map played from an input script by the headless runner, with a saved state where LEVEL 1 to 3 are
// finished: the stick walks the character from LEVEL 3 to LEVEL 1 and back, on to LEVEL 4, and the level
// panel's PLAY button enters it. LEVEL 4 ("Level20") is a small fixture scene beside a copy of the shipped map (a
// scene name resolves in the map's own folder first), so changes to the real level never move this test.

#include "engine/headless/HeadlessOptions.h"
#include "engine/headless/HeadlessRunner.h"
#include "shell/GameTypes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace leapling {
namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(LEAPLING_TEST_FIXTURES) / "map";
const fs::path kAssets = LEAPLING_SOURCE_ASSETS;

class MapWalkTest : public ::testing::Test {
protected:
    MapWalkTest() : folder_("map-walk") {
        fs::create_directories(folder_ / "scenes");
        fs::copy_file(kAssets / "scenes" / "Map.tmj", folder_ / "scenes" / "Map.tmj");
        fs::copy_file(kFixtures / "Level20.tmj", folder_ / "scenes" / "Level20.tmj");
        // The map's tileset is named relative to the map.
        fs::create_directory_symlink(kAssets / "sprites", folder_ / "sprites");
    }

    // Plays the script for that many frames from a fresh copy of the saved state and returns the report.
    nlohmann::json Run(int frames) {
        fs::copy_file(kFixtures / "ThreeFinished.json", folder_ / "prefs.json", fs::copy_options::overwrite_existing);
        HeadlessOptions options;
        options.scene = (folder_ / "scenes" / "Map.tmj").string();
        options.inputFile = (kFixtures / "WalkAndEnter.txt").string();
        options.prefsFile = (folder_ / "prefs.json").string();
        options.frames = frames;
        options.tracked = {"MapCharacter"};
        options.reportFile = (folder_ / "report.json").string();
        EXPECT_EQ(RunHeadless(options, MakeGameHooks(), kAssets.string()), 0);
        std::ifstream in(folder_ / "report.json");
        return nlohmann::json::parse(in);
    }

    static std::string StandsOn(const nlohmann::json& report) {
        const nlohmann::json& character = report["objects"]["MapCharacter"]["components"]["MapCharacter"];
        EXPECT_TRUE(character["nextPoints"].empty()) << "still walking";
        return character["currentPoint"];
    }

    test::TempFolder folder_;
};

TEST_F(MapWalkTest, TheStickWalksToLevelOneAndBackAndThePlayButtonEntersLevelFour) {
    EXPECT_EQ(StandsOn(Run(29)), "Level2") << "the last level played: LEVEL 3";
    EXPECT_EQ(StandsOn(Run(136)), "Level1");
    EXPECT_EQ(StandsOn(Run(319)), "Level20") << "LEVEL 5 is still locked, so the walk ends on LEVEL 4";

    const nlohmann::json report = Run(400);
    EXPECT_EQ(report["scene"], "Level20");
    int loads = 0;
    for (const nlohmann::json& event : report["events"]) {
        if (event["type"] != "scene") continue;
        ++loads;
        if (event["name"] == "Level20") {
            EXPECT_GE(event["frame"].get<int>(), 320 + 30) << "after the fade-out";
        }
    }
    EXPECT_EQ(loads, 2) << "the map, then LEVEL 4";
    EXPECT_EQ(report["prefs"]["LastPlayedLevel"], "Level20");
}

}  // namespace
}  // namespace leapling
