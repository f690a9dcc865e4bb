#pragma once

#include <string_view>

namespace leapling::SceneNames {

// The scenes the game's code tells apart by name; levels are known by their catalogue rows instead.
inline constexpr std::string_view MainMenu = "MainMenu";
inline constexpr std::string_view SkinSelection = "SkinSelection";
inline constexpr std::string_view Map = "Map";
// The first level of the speedrun.
inline constexpr std::string_view Level1 = "Level1";
inline constexpr std::string_view BossStage = "BossStage";
inline constexpr std::string_view FinalScene = "FinalScene";

}  // namespace leapling::SceneNames
