#pragma once

#include "engine/core/GameHooks.h"

#include <filesystem>
#include <optional>
#include <string>

namespace leapling {

struct SdlAppOptions {
    std::filesystem::path assetsRoot;
    std::string scene;      // empty: the project's start scene
    std::string prefsFile;  // empty: prefs.json in the platform's per-user data folder
    // Not empty: every input event and frame time step are written there, as an input script.
    std::string recordFile;
    // Prints the frame statistics to stdout when the game ends.
    bool stats = false;
    // Not empty: starts with vertical sync off, limited to this many frames per second (0: unlimited).
    std::optional<int> frameRate;
    // Not empty: starts with this quality preset (an index into the project's presets).
    std::optional<int> quality;
};

// The live game: a resizable window, the real clock, and the saved state in the per-user data folder.
// Returns the process exit code.
int RunSdlApp(const SdlAppOptions& options, const GameHooks& game);

// The folder the running executable is in, links resolved; empty when the system cannot tell.
std::filesystem::path ExecutableFolder();

}  // namespace leapling
