#pragma once

#include <string_view>

namespace leapling::ElementTags {

// Tags by which the reacting companions and the player recognise level elements.
inline constexpr std::string_view Jumper = "Jumper";
inline constexpr std::string_view Fan = "Fan";
inline constexpr std::string_view Water = "Water";
inline constexpr std::string_view MovingPlatform = "MovingPlatform";
inline constexpr std::string_view CrackingBlock = "CrackingBlock";

}  // namespace leapling::ElementTags
