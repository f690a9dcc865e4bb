#pragma once

#include <string_view>

namespace leapling::GameModes {

// The game modes the main menu's buttons store in the hub's `selectedMode`.
inline constexpr std::string_view Story = "Story";
inline constexpr std::string_view Speedrun = "Speedrun";

}  // namespace leapling::GameModes
