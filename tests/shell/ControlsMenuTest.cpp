// The controls screen played as a player plays it, in the real game run headless: a key bound there is saved and
// jumps after a restart with the same saved state, a key another action used moves over to it, and the defaults
// come back with one button.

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

// From a level: pause, the settings, the controls screen, whose focus starts on JUMP's keyboard button. Clicks are
// screen fractions of the menus' buttons (16:9).
const char* const kOpenControls =
    "fps 60\n"
    "@30 tap key Escape\n"
    "@90 click 0.5 0.5417\n"
    "@120 click 0.560 0.898\n";

std::filesystem::path WriteScript(const test::TempFolder& folder, const std::string& name, const std::string& text) {
    const std::filesystem::path file = folder / name;
    std::ofstream(file) << text;
    return file;
}

nlohmann::json StoredBindings(const nlohmann::json& report) {
    const nlohmann::json& prefs = report["prefs"];
    if (!prefs.contains("ControlBindings") || prefs["ControlBindings"].get<std::string>().empty()) return nullptr;
    return nlohmann::json::parse(prefs["ControlBindings"].get<std::string>());
}

int Jumps(const nlohmann::json& report) { return static_cast<int>(EventFrames(report, "sound", "Jump").size()); }

TEST(ControlsMenuTest, AJumpKeyBoundByKeyPressesIsSavedAndJumpsAfterARestart) {
    const test::TempFolder folder("controls");
    const std::filesystem::path prefs = folder / "prefs.json";
    // Return on the focused button waits for a key; Q is that key.
    const nlohmann::json bound = RunGame(
        kLevel, WriteScript(folder, "bind.txt", std::string(kOpenControls) + "@150 tap key Return\n@160 tap key Q\n"),
        180, {}, prefs);
    const nlohmann::json bindings = StoredBindings(bound);
    ASSERT_TRUE(bindings.is_object());
    EXPECT_EQ(bindings["Jump"]["keys"], nlohmann::json({"Q", "J", "Z"})) << "Q took Space's place";
    EXPECT_EQ(Jumps(bound), 0) << "neither key jumped while the menu was open";

    // The next start: Space no longer jumps, Q does.
    const nlohmann::json space =
        RunGame(kLevel, WriteScript(folder, "space.txt", "fps 60\n@60 tap key Space\n"), 90, {}, prefs);
    EXPECT_EQ(Jumps(space), 0);
    const nlohmann::json q = RunGame(kLevel, WriteScript(folder, "q.txt", "fps 60\n@60 tap key Q\n"), 90, {}, prefs);
    EXPECT_EQ(Jumps(q), 1);
}

TEST(ControlsMenuTest, AKeyTakenFromAnotherActionSwapsAndResetBringsTheDefaultsBack) {
    const test::TempFolder folder("controls");
    const std::filesystem::path prefs = folder / "prefs.json";
    // K is the dash's second key: the dash takes Space in its place. The gamepad column waits for a button, and
    // the south button (Jump's and Confirm's) moves from Jump's list to the west one's place.
    const nlohmann::json swapped = RunGame(kLevel,
                                           WriteScript(folder, "swap.txt",
                                                       std::string(kOpenControls) +
                                                           "@150 tap key Return\n@160 tap key K\n"
                                                           "@170 tap key Right\n@180 tap key Return\n@190 tap pad 2\n"),
                                           210, {}, prefs);
    const nlohmann::json bindings = StoredBindings(swapped);
    ASSERT_TRUE(bindings.is_object());
    EXPECT_EQ(bindings["Jump"]["keys"], nlohmann::json({"K", "J", "Z"}));
    EXPECT_EQ(bindings["Dash"]["keys"], nlohmann::json({"Left Shift", "Space", "X"}));
    EXPECT_EQ(bindings["Jump"]["pad"], nlohmann::json({2}));
    EXPECT_EQ(bindings["Dash"]["pad"], nlohmann::json({0, 5}));
    EXPECT_EQ(bindings["Confirm"]["pad"], nlohmann::json({0})) << "the menus' confirm does not meet a play action";

    const nlohmann::json reset =
        RunGame(kLevel, WriteScript(folder, "reset.txt", std::string(kOpenControls) + "@150 click 0.4115 0.8037\n"),
                170, {}, prefs);
    EXPECT_TRUE(StoredBindings(reset).is_null());
    const nlohmann::json space =
        RunGame(kLevel, WriteScript(folder, "space.txt", "fps 60\n@60 tap key Space\n"), 90, {}, prefs);
    EXPECT_EQ(Jumps(space), 1);
}

TEST(ControlsMenuTest, BackFromTheScreenLeadsToTheSettingsAndTheGameStaysPaused) {
    const test::TempFolder folder("controls");
    const nlohmann::json back =
        RunGame(kLevel, WriteScript(folder, "back.txt", std::string(kOpenControls) + "@150 tap key Escape\n"), 170, {},
                folder / "prefs.json");
    EXPECT_EQ(back["timeScale"], 0.0) << "the pause menu under the settings stays open";
}

}  // namespace
}  // namespace leapling
