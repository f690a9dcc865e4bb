// The assists screen played as a player plays it, in the real game run headless: its widgets store the assists,
// the HUD shows the mark in the level, and the next start comes back with them.

#include "support/CourseRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace leapling {
namespace {

const std::filesystem::path kLevel = std::filesystem::path(LEAPLING_SOURCE_ASSETS) / "scenes" / "Level1.tmj";

std::filesystem::path WriteScript(const test::TempFolder& folder, const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file) << text;
    return file;
}

bool BadgeShown(const nlohmann::json& report) { return report["objects"]["Badge"]["active"].get<bool>(); }

TEST(AssistMenuTest, TheScreenStoresTheAssistsAndTheHudMarksTheLevelUntilTheyAreOff) {
    const test::TempFolder folder("assists");
    const std::filesystem::path prefs = folder / "prefs.json";
    const nlohmann::json plain =
        RunGame(kLevel, WriteScript(folder, "plain.txt", "fps 60\n@30 tap key Space\n"), 40, {"Badge"}, prefs);
    EXPECT_FALSE(BadgeShown(plain));

    // Pause, the settings, the assists screen; the slider's left end (50 %), then the invincibility toggle.
    const nlohmann::json set = RunGame(kLevel,
                                       WriteScript(folder, "set.txt",
                                                   "fps 60\n@30 tap key Escape\n@90 click 0.5 0.5417\n"
                                                   "@120 click 0.440 0.898\n@150 click 0.3906 0.3593\n"
                                                   "@160 click 0.5 0.5167\n"),
                                       180, {"Badge"}, prefs);
    EXPECT_EQ(set["prefs"]["AssistGameSpeed"], 50);
    EXPECT_EQ(set["prefs"]["AssistInvincibility"], 1);
    EXPECT_FALSE(set["prefs"].contains("AssistForgivingJumps")) << "an assist left alone is not written";
    EXPECT_TRUE(BadgeShown(set));

    const nlohmann::json again =
        RunGame(kLevel, WriteScript(folder, "again.txt", "fps 60\n@30 tap key Space\n"), 40, {"Badge"}, prefs);
    EXPECT_TRUE(BadgeShown(again)) << "the next start keeps the assists";
}

}  // namespace
}  // namespace leapling
