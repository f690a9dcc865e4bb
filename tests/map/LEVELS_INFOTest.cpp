/*
 * Checks the level catalogue without starting an engine: the row count and coin totals, the lookup
 * of a row by name, the next level by row order, and the sums of saved coins and deaths. The
 * lookups are static calls, so the tests share no set-up; just the last one needs a
 * PreferenceStore, which starts empty.
 */
#include "map/LEVELS_INFO.h"

#include "engine/save/PreferenceStore.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

TEST(LEVELS_INFOTest, HoldsFortyRowsWithTheirCoinTotals) {
    const auto& rows = LEVELS_INFO::levelList();
    // This has to stop the test on a mismatch, because front() and back() below are undefined on
    // an empty list.
    ASSERT_EQ(rows.size(), 40u);
    EXPECT_EQ(rows.front().name, "MainMenu");
    EXPECT_EQ(rows.back().name, "FinalScene");
    int levels = 0;
    for (const LevelInfo& row : rows) levels += row.gameplayLevel ? 1 : 0;
    EXPECT_EQ(levels, 36) << "35 levels and the boss stage";
    EXPECT_EQ(LEVELS_INFO::GetTotalCoins(), 411);
    EXPECT_EQ(LEVELS_INFO::Get("Map")->nextScene, "[...]");
}

TEST(LEVELS_INFOTest, GetFindsExactNamesOnly) {
    const LevelInfo* row = LEVELS_INFO::Get("Level21");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->displayName, "LEVEL 2");
    EXPECT_EQ(row->totalCoins, 5);
    EXPECT_FLOAT_EQ(row->goodTime, 9.3f);
    EXPECT_EQ(row->songName, "Area2");
    EXPECT_EQ(row->nextScene, "Level3");
    for (const char* missing : {"level21", "LEVEL21", "", "Level36"})
        EXPECT_EQ(LEVELS_INFO::Get(missing), nullptr) << missing;
}

// The last row and an unknown name both give the text "NOT_FOUND", so a caller has to compare
// against that text instead of testing for an empty string.
TEST(LEVELS_INFOTest, NextLevelFollowsRowOrderNotTheNextSceneField) {
    const std::pair<const char*, const char*> cases[] = {
        {"MainMenu", "SkinSelection"}, {"Map", "Level1"},           {"Level1", "Level21"},    {"Level17", "BossStage"},
        {"BossStage", "FinalScene"},   {"FinalScene", "NOT_FOUND"}, {"Nowhere", "NOT_FOUND"},
    };
    for (const auto& [from, next] : cases) EXPECT_EQ(LEVELS_INFO::GetNextLevelName(from), next) << from;
}

// The sums look up one key per row, the row's name plus a fixed ending, and a missing key counts
// as 0. Here that gives 5 + 12 = 17 coins and 3 + 7 = 10 deaths.
TEST(LEVELS_INFOTest, SumsSavedCoinsAndDeathsOverEveryRow) {
    PreferenceStore prefs;
    EXPECT_EQ(LEVELS_INFO::GetCollectedCoins(prefs), 0);
    EXPECT_EQ(LEVELS_INFO::GetTotalDeathCount(prefs), 0);
    prefs.SetInt("Level21 Collected Coins", 5);
    prefs.SetInt("Level1 Collected Coins", 12);
    prefs.SetInt("Level1 Death Count", 3);
    prefs.SetInt("BossStage Death Count", 7);
    prefs.SetInt("Gallery Death Count", 100);  // not a row
    EXPECT_EQ(LEVELS_INFO::GetCollectedCoins(prefs), 17);
    EXPECT_EQ(LEVELS_INFO::GetTotalDeathCount(prefs), 10);
    EXPECT_EQ(LEVELS_INFO::GetTotalCoins(), 411);
}

}  // namespace
}  // namespace leapling
