#pragma once

#include <string_view>

namespace leapling::PlayerTags {

// Tags and object names that decide what a contact, an overlap or the ground underfoot means to the player.
inline constexpr std::string_view Player = "Player";
inline constexpr std::string_view Enemy = "Enemy";
inline constexpr std::string_view Boss = "Boss";
inline constexpr std::string_view Death = "Death";
inline constexpr std::string_view Bullet = "Bullet";
inline constexpr std::string_view Coin = "Coin";
// Object names.
inline constexpr std::string_view Goal = "SNES";
inline constexpr std::string_view JumpOrb = "JumpOrb";

}  // namespace leapling::PlayerTags
