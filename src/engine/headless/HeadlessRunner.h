#pragma once

#include "engine/GameHooks.h"
#include "engine/headless/HeadlessOptions.h"

#include <filesystem>

namespace leapling {

// Runs the game without a window or sound at a fixed frame time and writes the report. Returns the process
// exit code: 0 on success, 1 when content or a file could not be used (the reason is on stderr).
int RunHeadless(const HeadlessOptions& options, const GameHooks& game, const std::filesystem::path& assetsRoot);

}  // namespace leapling
