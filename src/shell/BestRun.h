#pragma once

#include "engine/input/InputScript.h"
#include "engine/math/Vector2.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace leapling {

// Where the hero was at one moment of the level clock, for the ghost.
struct GhostSample {
    float time = 0.0f;
    Vector2 position;
};

// What a finished visit ended with; a replay that does not end with the same values no longer reproduces its run.
struct BestRunResult {
    float time = 0.0f;
    int coins = 0;
    int deaths = 0;

    // Bit for bit: the clock is a sum of the recorded time steps, so an exact replay ends on the very same float.
    bool SameAs(const BestRunResult& other) const;
};

// The best run of a level: the whole visit as an input script (from the level's first load, through the death
// reloads, to the goal), the result it ended with and the hero's path. The file is an input script the headless
// runner plays as it is; the game's own data are `meta` notes:
//   meta replay 1                  format version
//   meta level Level1              the level's scene name
//   meta result 12.5 20 2          time in seconds, coins, deaths
//   meta ghost 0.0166 -3.25 0.5    one per frame: level time, x, y
//   seed K, then the recorded events and time steps
class BestRun {
public:
    static constexpr int kVersion = 1;

    std::string level;
    BestRunResult result;
    std::vector<GhostSample> path;
    InputScript input;

    static std::string Write(std::string_view level, const BestRunResult& result, uint32_t seed,
                             const std::vector<GhostSample>& path, const std::string& inputLines);
    // A ContentError names the label and what is wrong: not a script, another version, a missing note.
    static BestRun Parse(std::string_view text, const std::string& label);
    // The result from the "meta result" line among a file's first lines (it comes before the path), without
    // reading the rest; nothing when `head` holds no such line that reads.
    static std::optional<BestRunResult> PeekResult(std::string_view head);

    // The hero's position at a moment of the level clock, between the two samples around it; before the first
    // and after the last the path's ends.
    Vector2 PositionAt(float time) const;
};

}  // namespace leapling
