// In a browser a crash is no signal to catch and there is no folder to leave a report in: a failing page shows
// what went wrong itself (the page's abort handler, see src/engine/sdl/browser/index.html) and the browser's
// console keeps the trace. The reporter is there so the game sets up the same way everywhere.

#include "engine/platform/CrashReporter.h"

namespace leapling {

CrashReporter::CrashReporter(const std::filesystem::path&, std::string_view,
                             const std::function<void(const std::string&)>&) {}

CrashReporter::~CrashReporter() = default;

std::string CrashReporter::ExecutableBuildId() { return "unknown"; }

}  // namespace leapling
