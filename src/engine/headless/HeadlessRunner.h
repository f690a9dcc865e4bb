#pragma once

#include "engine/core/GameHooks.h"
#include "engine/headless/HeadlessOptions.h"
#include "engine/render/RenderDevice.h"

#include <filesystem>

namespace leapling {

// Runs the game without a window or sound at a fixed frame time and writes the report. Returns the process
// exit code: 0 on success, 1 when content or a file could not be used (the reason is on stderr).
// `makeDevice` draws the --screenshot; without one a screenshot is refused.
int RunHeadless(const HeadlessOptions& options, const GameHooks& game, const std::filesystem::path& assetsRoot,
                const OffscreenDeviceFactory& makeDevice = {});

}  // namespace leapling
