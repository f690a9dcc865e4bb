#pragma once

#include "SpriteSource.h"

#include <vector>

namespace leapling::sprites {

// One picture of every sheet: its name in small letters, then each frame at twice its size on a checked ground
// (a tileset as its whole picture), row after row.
Picture BuildContactSheet(const std::vector<SpriteSource>& sources);

}  // namespace leapling::sprites
