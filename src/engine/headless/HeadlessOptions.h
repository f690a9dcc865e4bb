#pragma once

#include "engine/core/DeviceInfo.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace leapling {

// A command line the runner cannot use; the message says why.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The headless runner's command line:
//   --headless --scene NAME [--input FILE] [--frames N | --seconds S] [--fps F] [--seed K] [--prefs FILE]
//   [--device desktop|handheld|console] [--lang en|pt] [--gamepad] [--track OBJECT]... [--report FILE]
// Unset values come from the input script (fps, seed, and its length in frames), else 60 fps, seed 0, 1 frame.
struct HeadlessOptions {
    // Bounds of a run: past them a number is a mistake, not a run of days. Any --seconds at any --fps stays
    // within the frame bound.
    static constexpr int64_t kMaxFrames = 100'000'000;
    static constexpr double kMinFps = 1.0;
    static constexpr double kMaxFps = 1000.0;
    static constexpr double kMaxSeconds = static_cast<double>(kMaxFrames) / kMaxFps;

    std::string scene;
    std::string inputFile;
    std::optional<int64_t> frames;
    std::optional<double> seconds;
    std::optional<double> fps;
    std::optional<uint32_t> seed;
    std::string prefsFile;
    DeviceInfo device;
    // A gamepad ("Headless Gamepad") is connected from the start.
    bool gamepad = false;
    std::vector<std::string> tracked;
    std::string reportFile;
    // --screenshot FILE writes the last frame as a PNG, drawn offscreen at --size WxH (1280x720 unless given).
    std::string screenshotFile;
    int screenshotWidth = 1280;
    int screenshotHeight = 720;
    // --stats prints the frame statistics to stdout at the end.
    bool stats = false;
    // --audio-out FILE writes what the mixer would have played, as a 16-bit stereo WAV.
    std::string audioOutFile;

    // `args` excludes the program name; throws UsageError.
    static HeadlessOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

}  // namespace leapling
