// Running into an enemy's side at floor height is a contact, whatever the moment: the real game plays a small
// scene per enemy kind (tests/fixtures/player/contact) with the run started 0 to 39 frames late, so every phase of
// the enemy's walk, dash or stand and of the frames against the physics steps is met. A drop onto the same enemy
// still stomps it.

#include "support/CourseRun.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace leapling {
namespace {

using Json = nlohmann::json;

const std::filesystem::path kScenes = std::filesystem::path(LEAPLING_TEST_FIXTURES) / "player" / "contact";
// Long enough for the latest start to reach the enemy (the slowest meets it by frame 150).
constexpr int kFrames = 200;
constexpr int kPhases = 40;

// "Death" or "Stomp", whichever came first, or "nothing".
std::string FirstOutcome(const Json& report) {
    for (const Json& event : report["events"]) {
        if (event["type"] == "sound" && (event["name"] == "Death" || event["name"] == "Stomp")) return event["name"];
    }
    return "nothing";
}

class SideContactTest : public ::testing::TestWithParam<std::string> {};

TEST_P(SideContactTest, RunningIntoItsSideKillsInEveryPhaseAndADropOntoItStomps) {
    const std::string kind = GetParam();
    const test::TempFolder work("side-contact-" + kind);
    const std::filesystem::path script = work / "run.txt";
    std::string outcomes;
    for (int delay = 0; delay < kPhases; ++delay) {
        std::ofstream(script) << "fps 60\n@" << delay << " down key Right\n";
        const Json report = RunGame(kScenes / (kind + ".tmj"), script, kFrames, {"Player"}, work / "prefs.json");
        const std::string outcome = FirstOutcome(report);
        EXPECT_EQ(outcome, "Death") << "run started " << delay << " frames late";
        outcomes += outcome.front();
    }
    // One line per kind, D for a death and S for a stomp in each phase, for the record.
    std::printf("%-13s %s\n", kind.c_str(), outcomes.c_str());

    std::ofstream(script) << "fps 60\n";
    const Json drop = RunGame(kScenes / (kind + "Drop.tmj"), script, 60, {"Player"}, work / "prefs.json");
    EXPECT_EQ(FirstOutcome(drop), "Stomp");
    EXPECT_TRUE(EventFrames(drop, "sound", "Death").empty());
}

INSTANTIATE_TEST_SUITE_P(EnemyKinds, SideContactTest,
                         ::testing::Values("Walker", "Chaser", "TurretWalker", "Ghost", "Boss"));

}  // namespace
}  // namespace leapling
