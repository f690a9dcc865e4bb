#pragma once

#include "map/LevelInfo.h"

#include <string>
#include <string_view>
#include <vector>

namespace leapling {

class PreferenceStore;

// The fixed catalogue of every scene of the game, in the order the speedrun plays them. Compiled in, never
// changed at run time.
class LEVELS_INFO {
public:
    // The rows, built on first use.
    static const std::vector<LevelInfo>& levelList();

    // The first row of that exact name, or nullptr.
    static const LevelInfo* Get(std::string_view levelName);
    // The name of the row after the first row of that name; "NOT_FOUND" for the last row or an unknown name.
    static std::string GetNextLevelName(std::string_view currentLevelName);
    // Coins placed in all levels.
    static int GetTotalCoins();
    // The best coin counts and the death counts saved for every row, summed.
    static int GetCollectedCoins(const PreferenceStore& prefs);
    static int GetTotalDeathCount(const PreferenceStore& prefs);
};

}  // namespace leapling
