#include "engine/sdl/SdlPlatform.h"

#include <thread>

namespace leapling::SdlPlatform {

uint32_t ExtraWindowFlags() { return 0; }

// A desktop build runs on desktops; the headless runner's --device tries the other kinds.
DeviceKind Kind() { return DeviceKind::Desktop; }

// Taken by value for the browser build, which keeps it as the page's frame callback; here it is only called.
void RunFrames(Engine&, const GameHooks&, std::function<bool()> frame) {  // NOLINT(performance-unnecessary-value-param)
    while (frame()) {}
}

// The system's timers wake a thread within a fraction of a millisecond, so nothing spins.
bool WaitUntil(std::chrono::steady_clock::time_point due) {
    std::this_thread::sleep_until(due);
    return true;
}

}  // namespace leapling::SdlPlatform
