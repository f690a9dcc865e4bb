#pragma once

#include "Score.h"

#include <vector>

namespace leapling::audio {

// Plays a score into mono samples (one channel keeps the files small). A looping score renders exactly one
// loop, as heard in the middle of an endless repeat: notes, drums and echoes still ringing at the loop's end
// are already sounding at its start, so the file's last sample runs on into its first without a click. A score
// that does not loop plays once and rings out.
class ScoreRenderer {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kChannels = 1;

    // Samples before the caller checks for clipping.
    static std::vector<float> Render(const Score& score);
    // The length of one pass through the order list, in sample frames.
    static size_t LoopFrames(const Score& score);
};

}  // namespace leapling::audio
