#pragma once

#include "Palette.h"

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace leapling::sprites {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;  // rows from the top

    Rgba At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    void Set(int x, int y, Rgba color) { pixels[static_cast<size_t>(y) * width + x] = color; }
};

struct Frame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0;
    double pivotX = 0.5, pivotY = 0.5;  // a fraction of the frame from its bottom-left corner
};

// A sheet that is also a Tiled tileset: every frame-sized cell is a tile.
struct TilesetOptions {
    bool collides = false;
    std::set<int> passable;  // tiles that never block, whatever `collides` says
    // A Tiled corner terrain, so the editor's terrain brush picks the edge tiles: for each tile, which of its
    // corners (top-left, top-right, bottom-right, bottom-left) are inside the terrain.
    std::string terrain;
    std::map<int, std::array<bool, 4>> terrainCorners;
};

// One sprite source: a few header lines and a text grid, one palette letter per pixel.
//
//     # The hero.                         comments start with '#'
//     size 16x16                          frames of this size are cut from the grid, left to right, then down
//     pivot 0.5 0                         the pivot of every frame (default: the centre)
//     frames Idle*2 Run*6 Wall            names; NAME*N stands for NAME0 .. NAME(N-1)
//     frame Corner 0 0 4 4 pivot 0 0      or frames placed by hand (x, y, w, h from the top-left)
//     tileset collides                    also a Tiled tileset; `collides` makes its tiles block
//     passable 20-23 27                   tiles that do not block
//     terrain Grass 0:0010 5:1111         a corner terrain: tile 0 has only its bottom-right corner inside
//                                         (corners top-left, top-right, bottom-right, bottom-left)
//     from player/skin0                   the grid and frames of another source...
//     swap bB cC                          ...with letters replaced (b drawn as B, c as C)
//     grid
//     ....kkkk....
//
// A source without frames is one whole picture.
class SpriteSource {
public:
    // The name below the sources folder without extension, e.g. "player/skin0": also the output's name.
    std::string name;
    std::vector<std::string> rows;  // the grid after swaps
    Picture picture;
    std::vector<Frame> frames;
    std::optional<TilesetOptions> tileset;
    int frameWidth = 0, frameHeight = 0;  // 0 when frames are placed by hand or there are none

    // Finds an already read source for `from`; throws when there is none.
    using Lookup = std::function<const SpriteSource&(const std::string& name)>;

    // Throws std::runtime_error "FILE:LINE: what is wrong".
    static SpriteSource Parse(const std::string& text, const std::string& fileName, const std::string& name,
                              const Palette& palette, const Lookup& lookup);
};

// The whole file; throws std::runtime_error naming a file that cannot be read.
std::string ReadTextFile(const std::filesystem::path& file);

}  // namespace leapling::sprites
