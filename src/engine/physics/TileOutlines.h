#pragma once

#include "engine/math/Vector2.h"

#include <cstdint>
#include <vector>

namespace leapling {

// The outlines of the solid cells of a grid, in cell units with (0, 0) the bottom-left corner of cell (0, 0) and
// cells indexed bottom-up (`solid[row * width + column]`, row 0 at the bottom). Each outline is a closed loop with
// the solid side on its left: counter-clockwise around a solid region, clockwise around a hole in one. Straight
// runs are one edge however many cells they span, so nothing sliding along them meets a seam. Regions that touch
// only at a corner get separate loops.
std::vector<std::vector<Vector2>> TraceTileOutlines(const std::vector<uint8_t>& solid, int width, int height);

}  // namespace leapling
