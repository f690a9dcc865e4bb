#pragma once

#include <string>

namespace leapling {

enum class DeviceKind { Desktop, Handheld, Console };

// What the platform says about the machine the game runs on.
struct DeviceInfo {
    DeviceKind kind = DeviceKind::Desktop;
    // "pt" selects the Portuguese texts; anything else is English.
    std::string language = "en";
};

}  // namespace leapling
