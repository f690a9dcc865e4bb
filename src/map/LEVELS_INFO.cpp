/*
 * Holds the table of scenes and answers questions about it: a row by name, the name that comes
 * next, and totals over all rows. The table is built once and shared by every method, so its row
 * order is data in its own right. Coins placed come from the table itself, while collected coins
 * and deaths are read from the preferences under keys made from each row's scene name. Renaming a
 * scene here therefore also changes which saved values are found.
 */
#include "map/LEVELS_INFO.h"

#include "engine/save/PreferenceStore.h"
#include "shell/SavedState.h"

namespace leapling {

namespace {

std::vector<LevelInfo> BuildLevelList() {
    // Scene names and the numbers shown to the player do not run in step: a scene keeps its name, and with it
    // its saved records, whatever place it has in the game.
    return {
        {"MainMenu", "", 0, 0.0f, "MainMenu", false, ""},
        {"SkinSelection", "", 0, 0.0f, "MainMenu", false, ""},
        {"Map", "WORLD", 0, 0.0f, "Area1", false, "[...]"},
        {"Level1", "LEVEL 1", 20, 14.4f, "Area2", true, "Level2"},
        {"Level21", "LEVEL 2", 5, 9.3f, "Area2", true, "Level3"},
        {"Level2", "LEVEL 3", 7, 7.0f, "Area2", true, "Level5"},
        {"Level20", "LEVEL 4", 4, 15.3f, "Area2", true, "Level4"},
        {"Level27", "LEVEL 5", 12, 8.3f, "Area2", true, "Level6"},
        {"Level3", "LEVEL 6", 4, 9.1f, "Area2", true, "Level7"},
        {"Level22", "LEVEL 7", 11, 16.3f, "Area2", true, "Level8"},
        {"Level26", "LEVEL 8", 3, 13.0f, "Area2", true, "Level9"},
        {"Level32", "LEVEL 9", 8, 12.0f, "Area2", true, "Level10"},
        {"Level29", "LEVEL 10", 11, 13.3f, "Area2", true, "Level11"},
        {"Level30", "LEVEL 11", 3, 12.3f, "Area2", true, "Level12"},
        {"Level23", "LEVEL 12", 5, 11.0f, "Area2", true, "Level13"},
        {"Level19", "LEVEL 13", 4, 11.0f, "Area2", true, "Level14"},
        {"Level34", "LEVEL 14", 4, 21.0f, "Area2", true, "Level15"},
        {"Level24", "LEVEL 15", 12, 14.3f, "Area2", true, "Level16"},
        {"Level6", "LEVEL 16", 17, 8.3f, "Area2", true, "Level17"},
        {"Level5", "LEVEL 17", 9, 17.3f, "Area2", true, "Level18"},
        {"Level31", "LEVEL 18", 10, 25.3f, "Area2", true, "Level19"},
        {"Level4", "LEVEL 19", 27, 35.3f, "Area2", true, "Level20"},
        {"Level10", "LEVEL 20", 24, 14.3f, "Area2", true, "Level21"},
        {"Level8", "LEVEL 21", 13, 27.3f, "Area2", true, "Level22"},
        {"Level7", "LEVEL 22", 43, 41.0f, "Area2", true, "Level23"},
        {"Level18", "LEVEL 23", 7, 19.0f, "Area2", true, "Level24"},
        {"Level14", "LEVEL 24", 5, 15.0f, "Area2", true, "Level25"},
        {"Level16", "LEVEL 25", 28, 55.0f, "Area2", true, "Level26"},
        {"Level12", "LEVEL 26", 8, 21.3f, "Area2", true, "Level27"},
        {"Level13", "LEVEL 27", 11, 24.0f, "Area2", true, "Level28"},
        {"Level9", "LEVEL 28", 42, 29.0f, "Area2", true, "Level29"},
        {"Level11", "LEVEL 29", 3, 23.3f, "Area2", true, "Level30"},
        {"Level33", "LEVEL 30", 8, 18.0f, "Area2", true, "Level31"},
        {"Level35", "LEVEL 31", 6, 22.3f, "Area2", true, "Level32"},
        {"Level28", "LEVEL 32", 9, 23.0f, "Area2", true, "Level33"},
        {"Level15", "LEVEL 33", 13, 22.0f, "Area2", true, "Level34"},
        {"Level25", "LEVEL 34", 6, 19.3f, "Area2", true, "Level35"},
        {"Level17", "LEVEL 35", 9, 32.0f, "Area2", true, "BossStage"},
        {"BossStage", "BOSS", 0, 30.0f, "BossFight", true, "FinalScene"},
        {"FinalScene", "", 0, 0.0f, "", false, "MainMenu"},
    };
}

// The key function turns a scene name into a preference key, so one loop serves both totals. Menu
// rows are asked for too, and nothing is cached: each call reads the current values.
template <class KeyOf>
int SumOverRows(const PreferenceStore& prefs, KeyOf keyOf) {
    int sum = 0;
    for (const LevelInfo& row : LEVELS_INFO::levelList()) sum += prefs.GetInt(keyOf(row.name));
    return sum;
}

}  // namespace

const std::vector<LevelInfo>& LEVELS_INFO::levelList() {
    // The local static is filled on the first call and lives until the program ends. As it is
    // const, the row pointers that Get hands out stay valid.
    static const std::vector<LevelInfo> list = BuildLevelList();
    return list;
}

const LevelInfo* LEVELS_INFO::Get(std::string_view levelName) {
    // A linear scan with an exact, case-sensitive match. Callers must be ready for nullptr, as a
    // map point may carry a name that has no row.
    for (const LevelInfo& row : levelList()) {
        if (row.name == levelName) return &row;
    }
    return nullptr;
}

std::string LEVELS_INFO::GetNextLevelName(std::string_view currentLevelName) {
    const std::vector<LevelInfo>& list = levelList();
    // Stopping one short of the end keeps list[i + 1] in range, and i + 1 on the left avoids
    // wrapping below zero on an empty list. The answer comes from row order, not from nextScene:
    // Level1 gives Level21, though its nextScene is Level2.
    for (size_t i = 0; i + 1 < list.size(); ++i) {
        if (list[i].name == currentLevelName) return list[i + 1].name;
    }
    // An ordinary string rather than an empty one, so a caller has to compare against it before
    // using the result as a scene name.
    return "NOT_FOUND";
}

int LEVELS_INFO::GetTotalCoins() {
    int sum = 0;
    // Menus and the boss stage add 0; the present rows come to 411.
    for (const LevelInfo& row : levelList()) sum += row.totalCoins;
    return sum;
}

int LEVELS_INFO::GetCollectedCoins(const PreferenceStore& prefs) {
    return SumOverRows(prefs, SavedState::CollectedCoinsKey);
}

int LEVELS_INFO::GetTotalDeathCount(const PreferenceStore& prefs) {
    return SumOverRows(prefs, SavedState::DeathCountKey);
}

}  // namespace leapling
