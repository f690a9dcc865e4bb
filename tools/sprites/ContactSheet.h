#pragma once

#include "SpriteSource.h"

#include <vector>

namespace leapling::sprites {

// One picture of every sheet: each one's name in small letters above its frames, enlarged on a checked ground
// (a tileset as its whole picture); the sheets flow left to right, row after row.
Picture BuildContactSheet(const std::vector<SpriteSource>& sources);

}  // namespace leapling::sprites
