/*
 * Pins the text of the storage keys and the rule by which a best time or count replaces the stored
 * one. Each best-value test works on one store in sequence, so an expectation depends on the
 * writes before it.
 */
#include "shell/SavedState.h"

#include "engine/save/PreferenceStore.h"

#include <gtest/gtest.h>

namespace leapling {
namespace {

TEST(SavedStateTest, PerLevelKeysJoinTheSceneNameAndTheSuffix) {
    // The record key puts its word before the scene name without a space, while the others append
    // theirs after one.
    EXPECT_EQ(SavedState::RecordKey("Level1"), "RecordLevel1");
    EXPECT_EQ(SavedState::CollectedCoinsKey("Level21"), "Level21 Collected Coins");
    EXPECT_EQ(SavedState::DeathCountKey("Level1"), "Level1 Death Count");
    EXPECT_EQ(SavedState::StarsKey("Level1"), "Level1 Stars");
    EXPECT_EQ(SavedState::PassedKey("BossStage"), "BossStage Passed");
}

TEST(SavedStateTest, BestTimeTreatsZeroAsNoRecord) {
    PreferenceStore prefs;
    struct Step {
        float time;
        bool written;
        float stored;
    };
    // Only a strictly shorter time is written: 13.0 and an equal 12.5 leave 12.5 in place, 11.0
    // replaces it.
    const Step steps[] = {{12.5f, true, 12.5f}, {13.0f, false, 12.5f}, {12.5f, false, 12.5f}, {11.0f, true, 11.0f}};
    for (const Step& step : steps) {
        EXPECT_EQ(SavedState::KeepBestTime(prefs, "RecordLevel1", step.time), step.written) << step.time;
        EXPECT_FLOAT_EQ(prefs.GetFloat("RecordLevel1"), step.stored);
    }
    // A run of exactly 0 is stored, and then counts as no record: any later time beats it.
    EXPECT_TRUE(SavedState::KeepBestTime(prefs, "SpeedrunRecord", 0.0f));
    EXPECT_TRUE(SavedState::KeepBestTime(prefs, "SpeedrunRecord", 90.0f));
}

TEST(SavedStateTest, BestCountRewritesOnlyAGreaterCount) {
    PreferenceStore prefs;
    // Zero is not greater than a missing count, so nothing is written.
    EXPECT_FALSE(SavedState::KeepBestCount(prefs, "Level1 Stars", 0));
    EXPECT_TRUE(SavedState::KeepBestCount(prefs, "Level1 Stars", 2));
    EXPECT_FALSE(SavedState::KeepBestCount(prefs, "Level1 Stars", 2));
    EXPECT_FALSE(SavedState::KeepBestCount(prefs, "Level1 Stars", 1));
    EXPECT_EQ(prefs.GetInt("Level1 Stars"), 2);
}

}  // namespace
}  // namespace leapling
