#pragma once

#include <string>
#include <utility>

namespace leapling {

// One row of the level catalogue: what the game knows of a scene without loading it.
class LevelInfo {
public:
    LevelInfo(std::string sceneName, std::string title, int coins, float targetTime, std::string song, bool playable,
              std::string follower)
        : name(std::move(sceneName)),
          displayName(std::move(title)),
          totalCoins(coins),
          goodTime(targetTime),
          songName(std::move(song)),
          gameplayLevel(playable),
          nextScene(std::move(follower)) {}

    std::string name;         // the scene's name, the row's key
    std::string displayName;  // the title shown in the HUD and on the map's panel; empty for menus
    int totalCoins;           // coins placed in the level; 0 hides the coin counters
    float goodTime;           // seconds; a finish at or under it earns the time medal
    std::string songName;     // the music track; empty fades all music out
    bool gameplayLevel;       // the 35 levels and the boss stage
    std::string nextScene;    // the scene named as this one's follower
};

}  // namespace leapling
