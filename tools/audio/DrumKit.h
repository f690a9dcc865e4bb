#pragma once

#include "Score.h"

#include <cstdint>
#include <vector>

namespace leapling::audio {

// Sample-free drums: each piece is synthesised once from sine sweeps and filtered noise and then mixed in for
// every hit, so all hits of a piece sound alike, as a drum machine's do.
class DrumKit {
public:
    DrumKit(uint64_t seed, int sampleRate);

    // The sound of one piece, at full volume.
    const std::vector<float>& Piece(Cell::Drum drum) const;
    // The frames of the longest piece.
    size_t Longest() const;

private:
    std::vector<std::vector<float>> pieces_;  // by bit position of Cell::Drum
};

}  // namespace leapling::audio
